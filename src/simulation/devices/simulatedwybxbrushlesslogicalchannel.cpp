#include "simulation/devices/simulatedwybxbrushlesslogicalchannel.h"

#include <memory>

#include "simulation/features/simulatedautomaticstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulatedcurrentloopparamsdevicefeature.h"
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
#include "simulation/features/simulatedprofilemodeparamsdevicefeature.h"
#include "simulation/features/simulatedrestorefactorydefaultsdevicefeature.h"
#include "simulation/features/simulatedstageaxisparamsdevicefeature.h"
#include "simulation/features/simulatedtracksettleparamsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusbitsdevicefeature.h"
#include "simulation/features/simulatedvelocityparamsdevicefeature.h"
#include "simulation/features/simulatedwybornstatusdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace WybXChannelResponders = Features;
using WybXChannelParts = SimulatedStageControllerParts<SimulatedWybXBrushlessLogicalChannelStateStore>;
using WybXChannelResponder = std::unique_ptr<ISimulatedQelDeviceFeature>;

// The host starts a universal controller channel's updates with 0x0013
// (pushed as 0x0494) and names the current-loop scenario in its request.
constexpr std::uint16_t WybXChannelStatusUpdatesKind = 1;
constexpr std::uint16_t WybXChannelCurrentLoopMode = 1;

template <class Feature>
WybXChannelResponder WybXChannelOnStore(const WybXChannelParts& parts) {
    return std::make_unique<Feature>(parts.store);
}

// The registration table, in the product's order.
constexpr SimulatedResponderRow<WybXChannelParts> WybXChannelResponderRows[] = {
    {"automatic status updates",
     [](const WybXChannelParts& parts) -> WybXChannelResponder {
         return std::make_unique<WybXChannelResponders::SimulatedAutomaticStatusUpdatesDeviceFeature>(
             parts.status, WybXChannelStatusUpdatesKind, parts.ticks);
     }},
    {"channel enable state", &WybXChannelOnStore<WybXChannelResponders::SimulatedChannelEnableStateDeviceFeature>},
    {"current loop parameters",
     [](const WybXChannelParts& parts) -> WybXChannelResponder {
         return std::make_unique<WybXChannelResponders::SimulatedCurrentLoopParamsDeviceFeature>(
             WybXChannelCurrentLoopMode, parts.store);
     }},
    {"end of move messages",
     [](const WybXChannelParts& parts) -> WybXChannelResponder {
         return std::make_unique<WybXChannelResponders::SimulatedEndOfMoveMessagesDeviceFeature>(parts.engine);
     }},
    {"general move parameters",
     &WybXChannelOnStore<WybXChannelResponders::SimulatedGeneralMoveParamsDeviceFeature>},
    {"hardware information", &WybXChannelOnStore<WybXChannelResponders::SimulatedHardwareInfoDeviceFeature>},
    {"home parameters", &WybXChannelOnStore<WybXChannelResponders::SimulatedHomeParamsDeviceFeature>},
    {"identify", &RespondAlone<WybXChannelResponders::SimulatedIdentifyDeviceFeature, WybXChannelParts>},
    {"trigger input/output parameters",
     &WybXChannelOnStore<WybXChannelResponders::SimulatedIoTriggerParamsDeviceFeature>},
    {"jog parameters", &WybXChannelOnStore<WybXChannelResponders::SimulatedJogParamsDeviceFeature>},
    {"joystick parameters", &WybXChannelOnStore<WybXChannelResponders::SimulatedJoystickParamsDeviceFeature>},
    {"knob parameters", &WybXChannelOnStore<WybXChannelResponders::SimulatedLcdMoveParamsDeviceFeature>},
    {"limit switch parameters (get)",
     &WybXChannelOnStore<WybXChannelResponders::SimulatedLimitSwitchParamsGetterDeviceFeature>},
    {"motor output parameters",
     &WybXChannelOnStore<WybXChannelResponders::SimulatedMotorOutputParamsDeviceFeature>},
    {"move absolute",
     &RespondMovingOnStore<WybXChannelResponders::SimulatedMoveAbsoluteDeviceFeature, WybXChannelParts>},
    {"move absolute parameters",
     &WybXChannelOnStore<WybXChannelResponders::SimulatedMoveAbsoluteParamsDeviceFeature>},
    {"move home",
     [](const WybXChannelParts& parts) -> WybXChannelResponder {
         return std::make_unique<WybXChannelResponders::SimulatedMoveHomeDeviceFeature>(parts.engine);
     }},
    {"move jog", &RespondMovingOnStore<WybXChannelResponders::SimulatedMoveJogDeviceFeature, WybXChannelParts>},
    {"move relative",
     &RespondMovingOnStore<WybXChannelResponders::SimulatedMoveRelativeDeviceFeature, WybXChannelParts>},
    {"move relative parameters",
     &WybXChannelOnStore<WybXChannelResponders::SimulatedMoveRelativeParamsDeviceFeature>},
    {"move stop", &RespondMovingOnStatus<WybXChannelResponders::SimulatedMoveStopDeviceFeature, WybXChannelParts>},
    {"move velocity",
     &RespondMovingOnStatus<WybXChannelResponders::SimulatedMoveVelocityDeviceFeature, WybXChannelParts>},
    {"persist parameters",
     &RespondAlone<WybXChannelResponders::SimulatedPersistParamsDeviceFeature, WybXChannelParts>},
    {"position counter",
     &RespondOnStatus<WybXChannelResponders::SimulatedPositionCounterDeviceFeature, WybXChannelParts>},
    {"position loop parameters",
     &WybXChannelOnStore<WybXChannelResponders::SimulatedPositionLoopParamsDeviceFeature>},
    {"position trigger enable state",
     &WybXChannelOnStore<WybXChannelResponders::SimulatedIoPositionTriggerEnableStateDeviceFeature>},
    {"profile mode parameters",
     &WybXChannelOnStore<WybXChannelResponders::SimulatedProfileModeParamsDeviceFeature>},
    {"restore factory defaults",
     &RespondAlone<WybXChannelResponders::SimulatedRestoreFactoryDefaultsDeviceFeature, WybXChannelParts>},
    {"stage axis parameters",
     &WybXChannelOnStore<WybXChannelResponders::SimulatedStageAxisParamsDeviceFeature>},
    {"track and settle parameters",
     &WybXChannelOnStore<WybXChannelResponders::SimulatedTrackSettleParamsDeviceFeature>},
    {"channel status", &WybXChannelOnStore<WybXChannelResponders::SimulatedWybornStatusDeviceFeature>},
    {"universal status bits",
     &RespondOnStatus<WybXChannelResponders::SimulatedUniversalStatusBitsDeviceFeature, WybXChannelParts>},
    {"velocity parameters", &WybXChannelOnStore<WybXChannelResponders::SimulatedVelocityParamsDeviceFeature>},
};

}  // namespace

std::span<const SimulatedResponderRow<WybXChannelParts>> SimulatedWybXBrushlessLogicalChannelTraits::Rows() {
    return WybXChannelResponderRows;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
