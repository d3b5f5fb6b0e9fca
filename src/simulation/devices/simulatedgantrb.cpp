/*
 * Describes the simulated stepper controller to the shared SimulatedStageController template
 * through two functions of its traits: one gives the table of responders, the other picks the
 * stage. A table row pairs a readable name with a function that builds one responder from the
 * controller's parts, such as its store, motion engine and tick source. Most rows name a shared
 * helper template, chosen by what the responder works on: the store, the status, motion with
 * either of them, or nothing. Three rows use a lambda instead, because they choose the constructor
 * arguments themselves. The responders built on the store share one state, so a record set through
 * one of them can be seen by another.
 */
#include "simulation/devices/simulatedgantrb.h"

#include <memory>
#include <string>

#include "simulation/connectedproducts/simulatedgantrbstages.h"
#include "simulation/features/simulatedautomaticstepperstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedbowindexdevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedencodercounterdevicefeature.h"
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
#include "simulation/features/simulatedpowerparamsdevicefeature.h"
#include "simulation/features/simulatedstepperstatusdevicefeature.h"
#include "simulation/features/simulatedtesseliotriggerparamsdevicefeature.h"
#include "simulation/features/simulatedtesselmmilockstatedevicefeature.h"
#include "simulation/features/simulatedtesselmmiparamsdevicefeature.h"
#include "simulation/features/simulatedtesselpositiontriggerparamsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusbitsdevicefeature.h"
#include "simulation/features/simulatedvelocityparamsdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace GantrBResponders = Features;
using GantrBParts = SimulatedStageControllerParts<SimulatedGantrBStateStore>;
using GantrBResponder = std::unique_ptr<ISimulatedQelDeviceFeature>;

// Its digital outputs are the module's.
constexpr std::uint16_t GantrBDigitalOutputsVariant = 0;

// The registration table, in the product's order.
constexpr SimulatedResponderRow<GantrBParts> GantrBResponderRows[] = {
    {"hardware information", &RespondOnStore<GantrBResponders::SimulatedHardwareInfoDeviceFeature, GantrBParts>},
    {"automatic stepper status updates",
     [](const GantrBParts& parts) -> GantrBResponder {
         // This responder takes the tick source as well as the store, so the row spells out the
         // construction. The lambda's stated return type is needed: without it the result would be
         // a unique_ptr to the concrete feature, not to the interface that the table's functions
         // return.
         return std::make_unique<GantrBResponders::SimulatedAutomaticStepperStatusUpdatesDeviceFeature>(parts.store,
                                                                                                       parts.ticks);
     }},
    {"channel enable state",
     &RespondOnStore<GantrBResponders::SimulatedChannelEnableStateDeviceFeature, GantrBParts>},
    {"digital outputs",
     [](const GantrBParts& parts) -> GantrBResponder {
         // The variant is a second constructor argument next to the store. As a constexpr value at
         // namespace scope it can be used here without a capture, and the lambda must stay without
         // captures to serve in a constexpr table shared by all controllers of this type.
         return std::make_unique<GantrBResponders::SimulatedDigitalOutputsDeviceFeature>(parts.store,
                                                                                        GantrBDigitalOutputsVariant);
     }},
    {"disconnect", &RespondAlone<GantrBResponders::SimulatedDisconnectDeviceFeature, GantrBParts>},
    {"general move parameters",
     &RespondOnStore<GantrBResponders::SimulatedGeneralMoveParamsDeviceFeature, GantrBParts>},
    {"home parameters", &RespondOnStore<GantrBResponders::SimulatedHomeParamsDeviceFeature, GantrBParts>},
    {"identify", &RespondAlone<GantrBResponders::SimulatedIdentifyDeviceFeature, GantrBParts>},
    {"jog parameters", &RespondOnStore<GantrBResponders::SimulatedJogParamsDeviceFeature, GantrBParts>},
    {"trigger input/output parameters",
     &RespondOnStore<GantrBResponders::SimulatedTesselIoTriggerParamsDeviceFeature, GantrBParts>},
    {"panel parameters", &RespondOnStore<GantrBResponders::SimulatedTesselMmiParamsDeviceFeature, GantrBParts>},
    {"position trigger parameters",
     &RespondOnStore<GantrBResponders::SimulatedTesselPositionTriggerParamsDeviceFeature, GantrBParts>},
    {"move absolute", &RespondMovingOnStore<GantrBResponders::SimulatedMoveAbsoluteDeviceFeature, GantrBParts>},
    {"move absolute parameters",
     &RespondOnStore<GantrBResponders::SimulatedMoveAbsoluteParamsDeviceFeature, GantrBParts>},
    {"limit switch parameters (get)",
     &RespondOnStore<GantrBResponders::SimulatedLimitSwitchParamsGetterDeviceFeature, GantrBParts>},
    {"limit switch parameters (set)",
     &RespondOnStore<GantrBResponders::SimulatedLimitSwitchParamsSetterDeviceFeature, GantrBParts>},
    {"move home",
     [](const GantrBParts& parts) -> GantrBResponder {
         // Only the engine is passed, unlike the absolute, relative and jog moves, whose helper
         // also brings in the store. The responder therefore gets no direct access to the home
         // parameters here; whatever a home move needs from them has to come by way of the engine.
         return std::make_unique<GantrBResponders::SimulatedMoveHomeDeviceFeature>(parts.engine);
     }},
    {"move jog", &RespondMovingOnStore<GantrBResponders::SimulatedMoveJogDeviceFeature, GantrBParts>},
    {"move relative", &RespondMovingOnStore<GantrBResponders::SimulatedMoveRelativeDeviceFeature, GantrBParts>},
    {"move relative parameters",
     &RespondOnStore<GantrBResponders::SimulatedMoveRelativeParamsDeviceFeature, GantrBParts>},
    {"move stop", &RespondMovingOnStatus<GantrBResponders::SimulatedMoveStopDeviceFeature, GantrBParts>},
    {"move velocity", &RespondMovingOnStatus<GantrBResponders::SimulatedMoveVelocityDeviceFeature, GantrBParts>},
    {"persist parameters", &RespondAlone<GantrBResponders::SimulatedPersistParamsDeviceFeature, GantrBParts>},
    {"position counter", &RespondOnStatus<GantrBResponders::SimulatedPositionCounterDeviceFeature, GantrBParts>},
    {"stepper status", &RespondOnStore<GantrBResponders::SimulatedStepperStatusDeviceFeature, GantrBParts>},
    {"universal status bits",
     &RespondOnStatus<GantrBResponders::SimulatedUniversalStatusBitsDeviceFeature, GantrBParts>},
    {"velocity parameters", &RespondOnStore<GantrBResponders::SimulatedVelocityParamsDeviceFeature, GantrBParts>},
    {"bow index", &RespondOnStore<GantrBResponders::SimulatedBowIndexDeviceFeature, GantrBParts>},
    {"power parameters", &RespondOnStore<GantrBResponders::SimulatedPowerParamsDeviceFeature, GantrBParts>},
    {"encoder counter", &RespondOnStore<GantrBResponders::SimulatedEncoderCounterDeviceFeature, GantrBParts>},
    {"panel lock", &RespondOnStore<GantrBResponders::SimulatedTesselMmiLockStateDeviceFeature, GantrBParts>},
};

}  // namespace

// The span points at the constexpr table, which has static storage, so it stays valid for the
// whole run and nothing is copied. Its length comes from the array, so a row can be added without
// changing a count. GantrBParts must remain the same type as the parts of the traits' Store, or
// this definition no longer matches its declaration.
std::span<const SimulatedResponderRow<GantrBParts>> SimulatedGantrBTraits::Rows() { return GantrBResponderRows; }

// The context and the refusal text are left unnamed because the choice depends on the described
// actuator type alone. They stay in the signature so that it has the same form as the one in
// SimulatedFeltrATraits, which serves the same controller template. The refusal string is left as
// the caller passed it.
const SimulatedGantrBTraits::Stage* SimulatedGantrBTraits::ChooseStage(const DescribedSimulation& described,
                                                                       const SimulatedControllerContext& /*context*/,
                                                                       std::string& /*refusal*/) {
    // FindOrDefault yields a stage for an unknown name too, so the address taken here is not null.
    // The caller gets a pointer to that stage, not a copy, and must not delete it.
    return &ConnectedProducts::SimulatedGantrBStages::FindOrDefault(described.actuatorType);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
