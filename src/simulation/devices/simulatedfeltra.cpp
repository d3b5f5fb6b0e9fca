/*
 * Defines what a simulated FeltrA controller answers and which stage it runs on. Each table row
 * pairs a readable label with a function that builds one responder from the controller's parts:
 * store, status, engine and tick source. Responders with a common constructor shape use the shared
 * Respond helpers, and the others have a small lambda that supplies the extra or different
 * arguments. Rows exposes the table, and ChooseStage turns the described actuator type into a
 * stage or a reason for refusing it. Both work on constant data and keep no state between calls.
 */
#include "simulation/devices/simulatedfeltra.h"

#include <memory>
#include <string>

#include "simulation/connectedproducts/simulatedfeltrastages.h"
#include "simulation/features/simulatedautomaticstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulatedcurrentloopparamsdevicefeature.h"
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedgeneralmoveparamsdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedhomeparamsdevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatedjogparamsdevicefeature.h"
#include "simulation/features/simulatedlimitswitchparamsgetterdevicefeature.h"
#include "simulation/features/simulatedmotoroutputparamsdevicefeature.h"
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
#include "simulation/features/simulatedpositionloopparamsdevicefeature.h"
#include "simulation/features/simulatedrestorefactorydefaultsdevicefeature.h"
#include "simulation/features/simulatedstageaxisparamsdevicefeature.h"
#include "simulation/features/simulatedtesseliotriggerparamsdevicefeature.h"
#include "simulation/features/simulatedtesselmmiparamsdevicefeature.h"
#include "simulation/features/simulatedtesselpositiontriggerparamsdevicefeature.h"
#include "simulation/features/simulatedtracksettleparamsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusbitsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusdevicefeature.h"
#include "simulation/features/simulatedvelocityparamsdevicefeature.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace FeltrAResponders = Features;
using FeltrAParts = SimulatedStageControllerParts<SimulatedFeltrAStateStore>;
using FeltrAResponder = std::unique_ptr<ISimulatedQelDeviceFeature>;

// The host starts this product's status updates with 0x0011; its current
// loop is one set, always scenario 0; its digital outputs are the module's.
constexpr std::uint16_t FeltrAStatusUpdatesKind = 0;
// A constant of the product and not part of the store, so no message can change which value the
// current loop responder was built with.
constexpr std::uint16_t FeltrACurrentLoopMode = 0;
// This has the same type and value as the two constants above, so the compiler would not notice
// one used in place of another; the names at the table rows are what keeps them apart.
constexpr std::uint16_t FeltrADigitalOutputsVariant = 0;

// The registration table, in the product's order.
constexpr SimulatedResponderRow<FeltrAParts> FeltrAResponderRows[] = {
    {"hardware information", &RespondOnStore<FeltrAResponders::SimulatedHardwareInfoDeviceFeature, FeltrAParts>},
    {"automatic status updates",
     [](const FeltrAParts& parts) -> FeltrAResponder {
         // A lambda is needed because this responder takes the status, a product constant and the
         // tick source, and no store. The lambdas in this table capture nothing, which lets the
         // table be constexpr. Their declared return type matters too: without it each would
         // return a pointer to its concrete class instead of the common feature interface.
         return std::make_unique<FeltrAResponders::SimulatedAutomaticStatusUpdatesDeviceFeature>(
             parts.status, FeltrAStatusUpdatesKind, parts.ticks);
     }},
    {"channel enable state",
     &RespondOnStore<FeltrAResponders::SimulatedChannelEnableStateDeviceFeature, FeltrAParts>},
    {"current loop parameters",
     [](const FeltrAParts& parts) -> FeltrAResponder {
         // The mode comes before the store here, the reverse of the digital outputs row below, so
         // one lambda cannot be copied for the other without swapping the arguments.
         return std::make_unique<FeltrAResponders::SimulatedCurrentLoopParamsDeviceFeature>(FeltrACurrentLoopMode,
                                                                                            parts.store);
     }},
    {"digital outputs",
     [](const FeltrAParts& parts) -> FeltrAResponder {
         // The variant is the only reason this row does not use RespondOnStore like the other rows
         // that need just the store.
         return std::make_unique<FeltrAResponders::SimulatedDigitalOutputsDeviceFeature>(parts.store,
                                                                                        FeltrADigitalOutputsVariant);
     }},
    {"disconnect", &RespondAlone<FeltrAResponders::SimulatedDisconnectDeviceFeature, FeltrAParts>},
    {"general move parameters",
     &RespondOnStore<FeltrAResponders::SimulatedGeneralMoveParamsDeviceFeature, FeltrAParts>},
    {"home parameters", &RespondOnStore<FeltrAResponders::SimulatedHomeParamsDeviceFeature, FeltrAParts>},
    {"identify", &RespondAlone<FeltrAResponders::SimulatedIdentifyDeviceFeature, FeltrAParts>},
    {"jog parameters", &RespondOnStore<FeltrAResponders::SimulatedJogParamsDeviceFeature, FeltrAParts>},
    {"trigger input/output parameters",
     &RespondOnStore<FeltrAResponders::SimulatedTesselIoTriggerParamsDeviceFeature, FeltrAParts>},
    {"panel parameters", &RespondOnStore<FeltrAResponders::SimulatedTesselMmiParamsDeviceFeature, FeltrAParts>},
    {"position trigger parameters",
     &RespondOnStore<FeltrAResponders::SimulatedTesselPositionTriggerParamsDeviceFeature, FeltrAParts>},
    {"limit switch parameters (get)",
     &RespondOnStore<FeltrAResponders::SimulatedLimitSwitchParamsGetterDeviceFeature, FeltrAParts>},
    {"motor output parameters",
     &RespondOnStore<FeltrAResponders::SimulatedMotorOutputParamsDeviceFeature, FeltrAParts>},
    {"move absolute", &RespondMovingOnStore<FeltrAResponders::SimulatedMoveAbsoluteDeviceFeature, FeltrAParts>},
    {"move absolute parameters",
     &RespondOnStore<FeltrAResponders::SimulatedMoveAbsoluteParamsDeviceFeature, FeltrAParts>},
    {"move home",
     [](const FeltrAParts& parts) -> FeltrAResponder {
         // Homing is built from the engine alone. The other move rows also need the status or the
         // store and go through the RespondMoving helpers, which do not fit this constructor.
         return std::make_unique<FeltrAResponders::SimulatedMoveHomeDeviceFeature>(parts.engine);
     }},
    {"move jog", &RespondMovingOnStore<FeltrAResponders::SimulatedMoveJogDeviceFeature, FeltrAParts>},
    {"move relative", &RespondMovingOnStore<FeltrAResponders::SimulatedMoveRelativeDeviceFeature, FeltrAParts>},
    {"move relative parameters",
     &RespondOnStore<FeltrAResponders::SimulatedMoveRelativeParamsDeviceFeature, FeltrAParts>},
    {"move stop", &RespondMovingOnStatus<FeltrAResponders::SimulatedMoveStopDeviceFeature, FeltrAParts>},
    {"move velocity", &RespondMovingOnStatus<FeltrAResponders::SimulatedMoveVelocityDeviceFeature, FeltrAParts>},
    {"persist parameters", &RespondAlone<FeltrAResponders::SimulatedPersistParamsDeviceFeature, FeltrAParts>},
    {"position counter", &RespondOnStatus<FeltrAResponders::SimulatedPositionCounterDeviceFeature, FeltrAParts>},
    {"position loop parameters",
     &RespondOnStore<FeltrAResponders::SimulatedPositionLoopParamsDeviceFeature, FeltrAParts>},
    {"restore factory defaults",
     &RespondAlone<FeltrAResponders::SimulatedRestoreFactoryDefaultsDeviceFeature, FeltrAParts>},
    {"stage axis parameters",
     &RespondOnStore<FeltrAResponders::SimulatedStageAxisParamsDeviceFeature, FeltrAParts>},
    {"track and settle parameters",
     &RespondOnStore<FeltrAResponders::SimulatedTrackSettleParamsDeviceFeature, FeltrAParts>},
    {"universal status", &RespondOnStore<FeltrAResponders::SimulatedUniversalStatusDeviceFeature, FeltrAParts>},
    {"universal status bits",
     &RespondOnStatus<FeltrAResponders::SimulatedUniversalStatusBitsDeviceFeature, FeltrAParts>},
    {"velocity parameters", &RespondOnStore<FeltrAResponders::SimulatedVelocityParamsDeviceFeature, FeltrAParts>},
};

}  // namespace

// The span refers to a constexpr array at namespace scope, so it stays valid for the whole run and
// may be kept by the caller. Its length is taken from the array, so adding a row needs no count
// changed elsewhere. Nothing is built here: each call of a row's function makes a new responder,
// owned by whoever receives the pointer.
std::span<const SimulatedResponderRow<FeltrAParts>> SimulatedFeltrATraits::Rows() { return FeltrAResponderRows; }

// Returns null when the actuator type is not in the FeltrA stage table, with the reason in
// `refusal`. This is stricter than the DadazA controller, which falls back to an unidentified
// stage for an unknown type. The context plays no part in the choice, so its name is commented out
// to avoid an unused-parameter warning; it stays in the signature that the DadazA traits also
// have.
const SimulatedFeltrATraits::Stage* SimulatedFeltrATraits::ChooseStage(const DescribedSimulation& described,
                                                                       const SimulatedControllerContext& /*context*/,
                                                                       std::string& refusal) {
    // The lookup uses the actuator type alone, so other fields of the description cannot affect
    // which stage is found.
    const Stage* stage = ConnectedProducts::SimulatedFeltrAStages::Find(described.actuatorType);
    if (stage == nullptr) {
        // Written on this path only. On success `refusal` keeps whatever the caller had in it, so
        // the returned pointer, not the text, tells whether a stage was found.
        refusal = SimulationCreation::UnknownStageReason(described.actuatorType);
    }
    // Both outcomes leave here: a stage that was found, with `refusal` untouched, or null, with
    // the reason set just above. The pointer is to a const stage and passes no ownership, so the
    // caller must neither change nor delete it.
    return stage;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
