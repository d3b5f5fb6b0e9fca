#include "simulation/devices/simulateddadaza.h"

#include <string>
#include <utility>

#include "productidentity/dadazaconstants.h"
#include "simulation/connectedproducts/simulateddadazastages.h"
#include "simulation/devices/simulateddadazaconstants.h"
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
#include "simulation/jsontags.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace Constants = SimulatedDadazAConstants;
namespace F = Features;
using DadazAIdentity = MotionControl::Devices::Products::DadazAConstants;
using Parts = SimulatedDadazA::Parts;
using Responder = std::unique_ptr<ISimulatedQelDeviceFeature>;

// The host starts this product's status updates with 0x0011.
constexpr std::uint16_t StatusUpdatesKind = 0;
constexpr std::uint16_t DigitalOutputsVariant = 0;

// How the responders are built, by what they take.
template <class Feature>
Responder Alone(const Parts&) {
    return std::make_unique<Feature>();
}
template <class Feature>
Responder OnStore(const Parts& parts) {
    return std::make_unique<Feature>(parts.store);
}
template <class Feature>
Responder OnStatus(const Parts& parts) {
    return std::make_unique<Feature>(parts.status);
}
template <class Feature>
Responder MovingOnStatus(const Parts& parts) {
    return std::make_unique<Feature>(parts.engine, parts.status);
}
template <class Feature>
Responder MovingOnStore(const Parts& parts) {
    return std::make_unique<Feature>(parts.engine, parts.status, parts.store);
}

// The registration table, in the product's order.
constexpr SimulatedResponderRow<Parts> Rows[] = {
    {"hardware information", &OnStore<F::SimulatedHardwareInfoDeviceFeature>},
    {"automatic status updates",
     [](const Parts& parts) -> Responder {
         return std::make_unique<F::SimulatedAutomaticStatusUpdatesDeviceFeature>(parts.status, StatusUpdatesKind,
                                                                                  parts.ticks);
     }},
    {"channel enable state", &OnStore<F::SimulatedChannelEnableStateDeviceFeature>},
    {"DC PID parameters", &OnStore<F::SimulatedDcPidParamsDeviceFeature>},
    {"digital outputs",
     [](const Parts& parts) -> Responder {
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

// The model-number characters up to the first zero byte.
std::string ModelNumber(const ZORV_HardwareInfo& info) {
    std::string text(info.partNumber, sizeof(info.partNumber));
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::span<const SimulatedResponderRow<Parts>> SimulatedDadazA::ResponderRows() { return Rows; }

SimulationCreation SimulatedDadazA::Create(const DescribedSimulation& described,
                                           const SimulatedControllerContext& context) {
    if (!context.ticks) {
        return SimulationCreation::Refused("no tick source for the simulated engines");
    }
    const ConnectedProducts::SimulatedDadazAStage* stage =
        ConnectedProducts::SimulatedDadazAStages::Find(described.actuatorType);
    if (stage == nullptr && context.logger) {
        context.logger->LogLine(Logging::LogLevel::Warning, Logging::LogCategory::Internal,
                                "Simulation of \"" + described.partNumber + "\" " +
                                    std::to_string(described.serialNumber) + ": unknown \"" +
                                    std::string(JsonTags::ActuatorTypeTag) + "\" \"" + described.actuatorType +
                                    "\", simulated with the unidentified stage");
    }
    return {SimulatedQelDevice::Make<SimulatedDadazA>(
                described.serialNumber, stage != nullptr ? *stage : ConnectedProducts::SimulatedDadazAStages::Unknown,
                context.ticks),
            {}};
}

SimulatedDadazA::SimulatedDadazA(std::uint32_t serialNumber, const ConnectedProducts::SimulatedDadazAStage& stage,
                                 std::shared_ptr<ISimulatedTickSource> ticks)
    : SimulatedQelDevice(serialNumber, Constants::Address, Constants::Channel),
      ticks_(std::move(ticks)),
      store_(serialNumber, stage),
      status_(store_),
      engine_(std::make_unique<Features::SimulatedMovementManager>(status_, store_, store_, *ticks_)),
      responders_(std::make_unique<SimulatedResponderTable<Parts>>(Rows, Parts{store_, status_, *engine_, *ticks_})),
      info_(SimulatedDeviceInfo::Make(DadazAIdentity::DeviceType, ModelNumber(store_.GetHardwareInfo()),
                                      std::string(DadazAIdentity::DeviceTypeDescription), serialNumber)) {
    SetActuator(std::string(stage.partNumber));
}

SimulatedDadazA::~SimulatedDadazA() {
    engine_.reset();
    responders_.reset();
}

void SimulatedDadazA::InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                               MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                               std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    responders_->Group().Initialize(remoteAddress, remoteChannel, stream);
}

void SimulatedDadazA::ProcessPacket(const std::vector<std::byte>& packet) {
    responders_->Group().ProcessPacket(packet);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
