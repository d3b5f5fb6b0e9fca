/*
 * Gives the shared single-stage controller template what it needs from this product: a table of
 * responders and the row that acts as its stage. Each table row pairs a readable name with a
 * function that takes the controller's parts and returns one newly made responder, owned by the
 * receiver. The responders get their shared state through those parts, which carry the store, the
 * tick source and the engine. A part number is looked up separately, and one that is not found
 * yields a refusal text instead of a stage.
 */
#include "simulation/devices/simulatedambrel.h"

#include <memory>
#include <string>

#include "simulation/features/simulatedautomaticstepperstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedbuttonparamsdevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedgeneralmoveparamsdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedhomeparamsdevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatedjogparamsdevicefeature.h"
#include "simulation/features/simulatedlimitswitchparamsgetterdevicefeature.h"
#include "simulation/features/simulatedmoveabsolutedevicefeature.h"
#include "simulation/features/simulatedmoveabsoluteparamsdevicefeature.h"
#include "simulation/features/simulatedmovehomedevicefeature.h"
#include "simulation/features/simulatedmovejogdevicefeature.h"
#include "simulation/features/simulatedmoverelativedevicefeature.h"
#include "simulation/features/simulatedmoverelativeparamsdevicefeature.h"
#include "simulation/features/simulatedmovestopdevicefeature.h"
#include "simulation/features/simulatedmovevelocitydevicefeature.h"
#include "simulation/features/simulatedpositioncounterdevicefeature.h"
#include "simulation/features/simulatedpotentiometerparamsdevicefeature.h"
#include "simulation/features/simulatedstepperstatusdevicefeature.h"
#include "simulation/features/simulateduniversalstatusbitsdevicefeature.h"
#include "simulation/features/simulatedvelocityparamsdevicefeature.h"
#include "simulation/jsontags.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace AmbrelResponders = Features;
using AmbrelParts = SimulatedStageControllerParts<SimulatedAmbrelStateStore>;
using AmbrelResponder = std::unique_ptr<ISimulatedQelDeviceFeature>;

// The registration table, in the product's order (hardware information
// first, then its 23 features).
constexpr SimulatedResponderRow<AmbrelParts> AmbrelResponderRows[] = {
    {"hardware information", &RespondOnStore<AmbrelResponders::SimulatedHardwareInfoDeviceFeature, AmbrelParts>},
    {"automatic stepper status updates",
     [](const AmbrelParts& parts) -> AmbrelResponder {
         // Written out because this responder is built from both the store and the ticks. The
         // lambda captures nothing, so it can stand in a constexpr table next to plain function
         // addresses. The stated return type matters: without it the lambda would return a
         // unique_ptr to the concrete responder, a different function type from that of the other
         // rows.
         return std::make_unique<AmbrelResponders::SimulatedAutomaticStepperStatusUpdatesDeviceFeature>(parts.store,
                                                                                                       parts.ticks);
     }},
    {"button parameters", &RespondOnStore<AmbrelResponders::SimulatedButtonParamsDeviceFeature, AmbrelParts>},
    {"channel enable state",
     &RespondOnStore<AmbrelResponders::SimulatedChannelEnableStateDeviceFeature, AmbrelParts>},
    {"disconnect", &RespondAlone<AmbrelResponders::SimulatedDisconnectDeviceFeature, AmbrelParts>},
    {"general move parameters",
     &RespondOnStore<AmbrelResponders::SimulatedGeneralMoveParamsDeviceFeature, AmbrelParts>},
    {"home parameters", &RespondOnStore<AmbrelResponders::SimulatedHomeParamsDeviceFeature, AmbrelParts>},
    {"identify", &RespondAlone<AmbrelResponders::SimulatedIdentifyDeviceFeature, AmbrelParts>},
    {"jog parameters", &RespondOnStore<AmbrelResponders::SimulatedJogParamsDeviceFeature, AmbrelParts>},
    {"move absolute", &RespondMovingOnStore<AmbrelResponders::SimulatedMoveAbsoluteDeviceFeature, AmbrelParts>},
    {"move absolute parameters",
     &RespondOnStore<AmbrelResponders::SimulatedMoveAbsoluteParamsDeviceFeature, AmbrelParts>},
    {"limit switch parameters (get)",
     &RespondOnStore<AmbrelResponders::SimulatedLimitSwitchParamsGetterDeviceFeature, AmbrelParts>},
    {"move home",
     [](const AmbrelParts& parts) -> AmbrelResponder {
         // Only the engine is handed over here. The home parameters responder is built on the
         // store, so this responder has no direct access through its constructor to the values
         // kept there.
         return std::make_unique<AmbrelResponders::SimulatedMoveHomeDeviceFeature>(parts.engine);
     }},
    {"move jog", &RespondMovingOnStore<AmbrelResponders::SimulatedMoveJogDeviceFeature, AmbrelParts>},
    {"move relative", &RespondMovingOnStore<AmbrelResponders::SimulatedMoveRelativeDeviceFeature, AmbrelParts>},
    {"move relative parameters",
     &RespondOnStore<AmbrelResponders::SimulatedMoveRelativeParamsDeviceFeature, AmbrelParts>},
    {"move stop", &RespondMovingOnStatus<AmbrelResponders::SimulatedMoveStopDeviceFeature, AmbrelParts>},
    {"move velocity", &RespondMovingOnStatus<AmbrelResponders::SimulatedMoveVelocityDeviceFeature, AmbrelParts>},
    {"position counter", &RespondOnStatus<AmbrelResponders::SimulatedPositionCounterDeviceFeature, AmbrelParts>},
    {"potentiometer parameters",
     &RespondOnStore<AmbrelResponders::SimulatedPotentiometerParamsDeviceFeature, AmbrelParts>},
    {"stepper status", &RespondOnStore<AmbrelResponders::SimulatedStepperStatusDeviceFeature, AmbrelParts>},
    {"universal status bits",
     &RespondOnStatus<AmbrelResponders::SimulatedUniversalStatusBitsDeviceFeature, AmbrelParts>},
    {"velocity parameters", &RespondOnStore<AmbrelResponders::SimulatedVelocityParamsDeviceFeature, AmbrelParts>},
};

}  // namespace

// The span points into a constexpr array with static lifetime, so callers may keep it. Its length
// comes from the array itself; adding or removing a row needs no count changed here.
std::span<const SimulatedResponderRow<AmbrelParts>> SimulatedAmbrelTraits::Rows() { return AmbrelResponderRows; }

// Picks the stage from the part number alone, which is why the context parameter is unnamed. A
// null result means refusal, and only then is the refusal text written; on success it keeps
// whatever the caller had in it.
const SimulatedAmbrelTraits::Stage* SimulatedAmbrelTraits::ChooseStage(const DescribedSimulation& described,
                                                                       const SimulatedControllerContext& /*context*/,
                                                                       std::string& refusal) {
    // The text is passed on exactly as described, with no trimming or change of case, so a part
    // number with a trailing space finds no row.
    const Stage* row = SimulatedAmbrelPartNumbers::Find(described.partNumber);
    if (row == nullptr) {
        // The std::string around the tag gives each + a string operand to work with. The message
        // reads as the word unknown, the tag in quotes, a space and then the rejected value.
        refusal = "unknown \"" + std::string(JsonTags::PartNumberTag) + "\" " +
                  Utilities::EscapedAndQuoted(described.partNumber);
    }
    // Points into the constant part number table, so nobody frees it and it stays valid for the
    // whole run. A row with 150 mm of travel, for instance, gives a MaxPosition of 409600 * 150 =
    // 61440000 counts.
    return row;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
