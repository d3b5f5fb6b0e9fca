/*
 * Lists the responders a simulated stepper channel offers, each row pairing a readable name with a
 * function that builds one feature object. Those functions draw on the parts the channel is
 * assembled from: the record store, the status adapter, the tick source and the movement engine.
 * Features given the store work on the same records, so a value set through one message is what
 * another feature reads. Rows whose feature fits a common constructor shape use a shared helper
 * template, and the rest build theirs in a lambda. Rows() is the way out of the file, reached
 * through the traits the stage controller template is instantiated with.
 */
#include "simulation/devices/simulatedwybxstepperlogicalchannel.h"

#include <cstdint>
#include <memory>

#include "simulation/features/simulatedautomaticstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedbowindexdevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulatedcurrentloopparamsdevicefeature.h"
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"
#include "simulation/features/simulatedencodercounterdevicefeature.h"
#include "simulation/features/simulatedendofmovemessagesdevicefeature.h"
#include "simulation/features/simulatedgeneralmoveparamsdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedhomeparamsdevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatediopositiontriggerenablestatedevicefeature.h"
#include "simulation/features/simulatediotriggerparamsdevicefeature.h"
#include "simulation/features/simulatedjogparamsdevicefeature.h"
#include "simulation/features/simulatedjoystickparamsdevicefeature.h"
#include "simulation/features/simulatedlcdmoveparamsdevicefeature.h"
#include "simulation/features/simulatedlimitswitchparamsgetterdevicefeature.h"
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
#include "simulation/features/simulatedprofilemodeparamsdevicefeature.h"
#include "simulation/features/simulatedrestorefactorydefaultsdevicefeature.h"
#include "simulation/features/simulatedstageaxisparamsdevicefeature.h"
#include "simulation/features/simulatedstepperloopparamsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusbitsdevicefeature.h"
#include "simulation/features/simulatedvelocityparamsdevicefeature.h"
#include "simulation/features/simulatedwybornstatusdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace WybXStepperResponders = Features;
using WybXStepperParts = SimulatedStageControllerParts<SimulatedWybXStepperLogicalChannelStateStore>;
using WybXStepperResponder = std::unique_ptr<ISimulatedQelDeviceFeature>;

// As the brushless channel: updates start with 0x0013, the current-loop
// scenario is the request's.
constexpr std::uint16_t WybXStepperStatusUpdatesKind = 1;
// Goes to the feature's constructor and not to the store. It is therefore separate from the
// scenario number under which the store files its current-loop records, where the actuator's own
// set sits under scenario 0. Changing this value does not move that set.
constexpr std::uint16_t WybXStepperCurrentLoopMode = 1;
// The module messages for the digital outputs.
constexpr std::uint16_t WybXStepperDigitalOutputsVariant = 0;

// The registration table, in the product's order (the bow index, encoder
// counter and phase powers last).
constexpr SimulatedResponderRow<WybXStepperParts> WybXStepperResponderRows[] = {
    {"automatic status updates",
     [](const WybXStepperParts& parts) -> WybXStepperResponder {
         // Built by hand because the constructor takes three arguments: the status part, the kind
         // and the tick source. The lambda's return type is spelled out since it would otherwise
         // be deduced as a pointer to the concrete feature, and such a lambda does not convert to
         // the function pointer type the helper rows share. It must also stay free of captures for
         // that conversion, which works here because the kind is a namespace constant.
         return std::make_unique<WybXStepperResponders::SimulatedAutomaticStatusUpdatesDeviceFeature>(
             parts.status, WybXStepperStatusUpdatesKind, parts.ticks);
     }},
    {"channel enable state",
     &RespondOnStore<WybXStepperResponders::SimulatedChannelEnableStateDeviceFeature, WybXStepperParts>},
    {"digital outputs",
     [](const WybXStepperParts& parts) -> WybXStepperResponder {
         // The same feature class serves the piezo racks, which pass 1 here to get the rack
         // messages, while this channel passes 0 for the module messages. The number alone makes
         // the difference, so copying a row from one table to another needs a look at it. The
         // output bits themselves are in the store and start at 0.
         return std::make_unique<WybXStepperResponders::SimulatedDigitalOutputsDeviceFeature>(
             parts.store, WybXStepperDigitalOutputsVariant);
     }},
    {"current loop parameters",
     [](const WybXStepperParts& parts) -> WybXStepperResponder {
         // The mode comes first and the store second, the reverse of the digital outputs above.
         // The store keeps one record per scenario: a get for a scenario it lacks reads zeros and
         // adds nothing, while a set adds the record.
         return std::make_unique<WybXStepperResponders::SimulatedCurrentLoopParamsDeviceFeature>(
             WybXStepperCurrentLoopMode, parts.store);
     }},
    {"end of move messages",
     [](const WybXStepperParts& parts) -> WybXStepperResponder {
         // The engine is the only part handed over, so this feature learns about moves from the
         // engine and has no direct path to the records or the status.
         return std::make_unique<WybXStepperResponders::SimulatedEndOfMoveMessagesDeviceFeature>(parts.engine);
     }},
    {"general move parameters",
     &RespondOnStore<WybXStepperResponders::SimulatedGeneralMoveParamsDeviceFeature, WybXStepperParts>},
    {"hardware information",
     &RespondOnStore<WybXStepperResponders::SimulatedHardwareInfoDeviceFeature, WybXStepperParts>},
    {"home parameters", &RespondOnStore<WybXStepperResponders::SimulatedHomeParamsDeviceFeature, WybXStepperParts>},
    {"identify", &RespondAlone<WybXStepperResponders::SimulatedIdentifyDeviceFeature, WybXStepperParts>},
    {"trigger input/output parameters",
     &RespondOnStore<WybXStepperResponders::SimulatedIoTriggerParamsDeviceFeature, WybXStepperParts>},
    {"jog parameters", &RespondOnStore<WybXStepperResponders::SimulatedJogParamsDeviceFeature, WybXStepperParts>},
    {"joystick parameters",
     &RespondOnStore<WybXStepperResponders::SimulatedJoystickParamsDeviceFeature, WybXStepperParts>},
    {"knob parameters",
     &RespondOnStore<WybXStepperResponders::SimulatedLcdMoveParamsDeviceFeature, WybXStepperParts>},
    {"limit switch parameters (get)",
     &RespondOnStore<WybXStepperResponders::SimulatedLimitSwitchParamsGetterDeviceFeature, WybXStepperParts>},
    {"move absolute",
     &RespondMovingOnStore<WybXStepperResponders::SimulatedMoveAbsoluteDeviceFeature, WybXStepperParts>},
    {"move absolute parameters",
     &RespondOnStore<WybXStepperResponders::SimulatedMoveAbsoluteParamsDeviceFeature, WybXStepperParts>},
    {"move home",
     [](const WybXStepperParts& parts) -> WybXStepperResponder {
         // Homing receives the engine alone, without the store that holds the home parameters. A
         // changed home record can thus affect a homing move only by way of the engine, not
         // through this constructor. Keep that in mind before moving the row to one of the helper
         // templates, which pass other parts.
         return std::make_unique<WybXStepperResponders::SimulatedMoveHomeDeviceFeature>(parts.engine);
     }},
    {"move jog", &RespondMovingOnStore<WybXStepperResponders::SimulatedMoveJogDeviceFeature, WybXStepperParts>},
    {"move relative",
     &RespondMovingOnStore<WybXStepperResponders::SimulatedMoveRelativeDeviceFeature, WybXStepperParts>},
    {"move relative parameters",
     &RespondOnStore<WybXStepperResponders::SimulatedMoveRelativeParamsDeviceFeature, WybXStepperParts>},
    {"move stop", &RespondMovingOnStatus<WybXStepperResponders::SimulatedMoveStopDeviceFeature, WybXStepperParts>},
    {"move velocity",
     &RespondMovingOnStatus<WybXStepperResponders::SimulatedMoveVelocityDeviceFeature, WybXStepperParts>},
    {"persist parameters",
     &RespondAlone<WybXStepperResponders::SimulatedPersistParamsDeviceFeature, WybXStepperParts>},
    {"position counter",
     &RespondOnStatus<WybXStepperResponders::SimulatedPositionCounterDeviceFeature, WybXStepperParts>},
    {"position trigger enable state",
     &RespondOnStore<WybXStepperResponders::SimulatedIoPositionTriggerEnableStateDeviceFeature, WybXStepperParts>},
    {"profile mode parameters",
     &RespondOnStore<WybXStepperResponders::SimulatedProfileModeParamsDeviceFeature, WybXStepperParts>},
    {"restore factory defaults",
     &RespondAlone<WybXStepperResponders::SimulatedRestoreFactoryDefaultsDeviceFeature, WybXStepperParts>},
    {"stage axis parameters",
     &RespondOnStore<WybXStepperResponders::SimulatedStageAxisParamsDeviceFeature, WybXStepperParts>},
    {"channel status", &RespondOnStore<WybXStepperResponders::SimulatedWybornStatusDeviceFeature, WybXStepperParts>},
    {"universal status bits",
     &RespondOnStatus<WybXStepperResponders::SimulatedUniversalStatusBitsDeviceFeature, WybXStepperParts>},
    {"velocity parameters",
     &RespondOnStore<WybXStepperResponders::SimulatedVelocityParamsDeviceFeature, WybXStepperParts>},
    {"stepper loop parameters",
     &RespondOnStore<WybXStepperResponders::SimulatedStepperLoopParamsDeviceFeature, WybXStepperParts>},
    {"bow index", &RespondOnStore<WybXStepperResponders::SimulatedBowIndexDeviceFeature, WybXStepperParts>},
    {"encoder counter",
     &RespondOnStore<WybXStepperResponders::SimulatedEncoderCounterDeviceFeature, WybXStepperParts>},
    {"phase powers", &RespondOnStore<WybXStepperResponders::SimulatedPowerParamsDeviceFeature, WybXStepperParts>},
};

}  // namespace

// The traits declare this with the parts type of their own Store, and the alias used here names
// the same type because both are built on the stepper channel's state store. If either side were
// switched to another store, the definition would no longer match its declaration.
std::span<const SimulatedResponderRow<WybXStepperParts>> SimulatedWybXStepperLogicalChannelTraits::Rows() {
    // The array converts to a span that takes its length from the array, so a row added to the
    // table is included with no change here. Nothing is copied: the span points at a constant with
    // static storage, which stays valid for the whole run and can be read from several threads at
    // once.
    return WybXStepperResponderRows;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
