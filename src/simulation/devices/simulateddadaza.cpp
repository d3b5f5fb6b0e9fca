/*
 * Defines what sets one product apart from others built on the same stage controller parts: the
 * table of its responders and the choice of its stage. Rows exposes a constant table whose
 * factories each turn a device's Parts into one feature. ChooseStage looks the described actuator
 * type up among the product's stages and falls back to a stand-by entry, with a warning, when
 * there is no match. The two methods share no state and don't call each other, so their order is
 * free.
 */
#include "simulation/devices/simulateddadaza.h"

#include <memory>
#include <string>

#include "simulation/connectedproducts/simulateddadazastages.h"
#include "simulation/features/simulatedautomaticstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulateddcpidparamsdevicefeature.h"
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedgeneralmoveparamsdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedhomeparamsdevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatedjogparamsdevicefeature.h"
#include "simulation/features/simulatedlimitswitchparamsgetterdevicefeature.h"
#include "simulation/features/simulatedlimitswitchparamssetterdevicefeature.h"
#include "simulation/features/simulatedmoveabsolutedevicefeature.h"
#include "simulation/features/simulatedmoveabsoluteparamsdevicefeature.h"
#include "simulation/features/simulatedmovehomedevicefeature.h"
#include "simulation/features/simulatedmovejogdevicefeature.h"
#include "simulation/features/simulatedmoverelativedevicefeature.h"
#include "simulation/features/simulatedmoverelativeparamsdevicefeature.h"
#include "simulation/features/simulatedmovestopdevicefeature.h"
#include "simulation/features/simulatedmovevelocitydevicefeature.h"
#include "simulation/features/simulatedpersistparamsdevicefeature.h"
#include "simulation/features/simulatedpositioncounterdevicefeature.h"
#include "simulation/features/simulatedrestorefactorydefaultsdevicefeature.h"
#include "simulation/features/simulatedtesseliotriggerparamsdevicefeature.h"
#include "simulation/features/simulatedtesselmmiparamsdevicefeature.h"
#include "simulation/features/simulatedtesselpositiontriggerparamsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusbitsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusdevicefeature.h"
#include "simulation/features/simulatedvelocityparamsdevicefeature.h"
#include "simulation/simulationcreation.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace F = Features;
using Parts = SimulatedStageControllerParts<SimulatedDadazAStateStore>;
using Responder = std::unique_ptr<ISimulatedQelDeviceFeature>;

// The host starts this product's status updates with 0x0011.
constexpr std::uint16_t StatusUpdatesKind = 0;
// Being a namespace-scope constant, it can be named in the table's lambda without a capture, which
// keeps that lambda usable in a constexpr row.
constexpr std::uint16_t DigitalOutputsVariant = 0;

// These wrappers fix Parts to this product's type, so a row has to name just its feature. The five
// differ in the shared helper they forward to, and picking the wrong one hands the feature's
// constructor different arguments.
template <class Feature>
Responder Alone(const Parts& parts) {
    // Feature is given explicitly and the Parts type is deduced from the argument, so the wrapper
    // need not repeat it.
    return RespondAlone<Feature>(parts);
}
template <class Feature>
Responder OnStore(const Parts& parts) {
    return RespondOnStore<Feature>(parts);
}
template <class Feature>
Responder OnStatus(const Parts& parts) {
    // Meant for features that work on the status object, such as the position counter, instead of
    // on the store's records.
    return RespondOnStatus<Feature>(parts);
}
template <class Feature>
Responder MovingOnStatus(const Parts& parts) {
    return RespondMovingOnStatus<Feature>(parts);
}
template <class Feature>
Responder MovingOnStore(const Parts& parts) {
    // Used by the absolute, jog and relative moves, while stop and velocity moves take the status
    // variant above.
    return RespondMovingOnStore<Feature>(parts);
}

// The registration table, in the product's order.
constexpr SimulatedResponderRow<Parts> DadazAResponderRows[] = {
    {"hardware information", &OnStore<F::SimulatedHardwareInfoDeviceFeature>},
    {"automatic status updates",
     [](const Parts& parts) -> Responder {
         // Needs the status, the kind and the ticks together, a combination that none of the
         // wrappers passes, so the feature is built directly.
         return std::make_unique<F::SimulatedAutomaticStatusUpdatesDeviceFeature>(parts.status, StatusUpdatesKind,
                                                                                  parts.ticks);
     }},
    {"channel enable state", &OnStore<F::SimulatedChannelEnableStateDeviceFeature>},
    {"DC PID parameters", &OnStore<F::SimulatedDcPidParamsDeviceFeature>},
    {"digital outputs",
     [](const Parts& parts) -> Responder {
         // Takes the store first and the variant second, the reverse of a feature that puts its
         // mode before the store, so check the order when copying a row.
         return std::make_unique<F::SimulatedDigitalOutputsDeviceFeature>(parts.store, DigitalOutputsVariant);
     }},
    {"disconnect", &Alone<F::SimulatedDisconnectDeviceFeature>},
    {"general move parameters", &OnStore<F::SimulatedGeneralMoveParamsDeviceFeature>},
    {"home parameters", &OnStore<F::SimulatedHomeParamsDeviceFeature>},
    {"identify", &Alone<F::SimulatedIdentifyDeviceFeature>},
    {"jog parameters", &OnStore<F::SimulatedJogParamsDeviceFeature>},
    {"trigger input/output parameters", &OnStore<F::SimulatedTesselIoTriggerParamsDeviceFeature>},
    {"panel parameters", &OnStore<F::SimulatedTesselMmiParamsDeviceFeature>},
    {"position trigger parameters", &OnStore<F::SimulatedTesselPositionTriggerParamsDeviceFeature>},
    {"limit switch parameters (get)", &OnStore<F::SimulatedLimitSwitchParamsGetterDeviceFeature>},
    {"limit switch parameters (set)", &OnStore<F::SimulatedLimitSwitchParamsSetterDeviceFeature>},
    {"move absolute", &MovingOnStore<F::SimulatedMoveAbsoluteDeviceFeature>},
    {"move absolute parameters", &OnStore<F::SimulatedMoveAbsoluteParamsDeviceFeature>},
    {"move home",
     [](const Parts& parts) -> Responder { return std::make_unique<F::SimulatedMoveHomeDeviceFeature>(parts.engine); }},
    {"move jog", &MovingOnStore<F::SimulatedMoveJogDeviceFeature>},
    {"move relative", &MovingOnStore<F::SimulatedMoveRelativeDeviceFeature>},
    {"move relative parameters", &OnStore<F::SimulatedMoveRelativeParamsDeviceFeature>},
    {"move stop", &MovingOnStatus<F::SimulatedMoveStopDeviceFeature>},
    {"move velocity", &MovingOnStatus<F::SimulatedMoveVelocityDeviceFeature>},
    {"persist parameters", &Alone<F::SimulatedPersistParamsDeviceFeature>},
    {"position counter", &OnStatus<F::SimulatedPositionCounterDeviceFeature>},
    {"restore factory defaults", &Alone<F::SimulatedRestoreFactoryDefaultsDeviceFeature>},
    {"universal status", &OnStore<F::SimulatedUniversalStatusDeviceFeature>},
    {"universal status bits", &OnStatus<F::SimulatedUniversalStatusBitsDeviceFeature>},
    {"velocity parameters", &OnStore<F::SimulatedVelocityParamsDeviceFeature>},
};

}  // namespace

// The array converts to a span that carries its length, so adding a row above is enough. The view
// refers to static data and never expires.
std::span<const SimulatedResponderRow<Parts>> SimulatedDadazATraits::Rows() { return DadazAResponderRows; }

// An unknown actuator type is not an error here: the method has a stage to return in either case,
// never null, and leaves the refusal text untouched. A caller therefore can't learn of the
// fallback from the refusal; it shows in the returned stage and in the log.
const SimulatedDadazATraits::Stage* SimulatedDadazATraits::ChooseStage(const DescribedSimulation& described,
                                                                       const SimulatedControllerContext& context,
                                                                       std::string& /*refusal*/) {
    // The lookup goes by actuator type alone. Part number and serial number serve only the warning
    // below.
    const Stage* stage = ConnectedProducts::SimulatedDadazAStages::Find(described.actuatorType);
    if (stage != nullptr) {
        return stage;
    }
    // The logger is optional, and without one the fallback happens silently. The message names the
    // device by part number and serial number, so that one entry can be matched to its device when
    // several are simulated, then gives the reason from UnknownStageReason and says what was used
    // instead.
    if (context.logger) {
        context.logger->LogLine(
            Logging::LogLevel::Warning, Logging::LogCategory::Internal,
            "Simulation of " + Utilities::EscapedAndQuoted(described.partNumber) + " " +
                std::to_string(described.serialNumber) + ": " +
                SimulationCreation::UnknownStageReason(described.actuatorType) +
                ", simulated with the unidentified stage");
    }
    // Points to a shared constant entry and not to a new object, so the caller must not free it.
    // Devices with different unknown actuator types all get this same stage.
    return &ConnectedProducts::SimulatedDadazAStages::Unknown;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
