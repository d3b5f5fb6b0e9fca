#include "simulation/devices/simulatedwybxbrushlesslogicalchannelstatestore.h"

#include "simulation/devices/simulatedwybxbrushlesslogicalchannelconstants.h"
#include "simulation/devices/simulatedwybxchannelrecords.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace WybXChannelValues = SimulatedWybXBrushlessLogicalChannelConstants;
using WybXChannelStage = ConnectedProducts::SimulatedWybXBrushlessStage;

// The knob moves at half the stage's maximum velocity.
ZORV_LcdMoveParams WybXChannelKnob(const WybXChannelStage& stage) {
    return SimulatedWybXChannelRecords::Knob(
        SimulatedWybXChannelRecords::KnobReference(stage.rotary, stage.records.stageAxis.countsPerUnit,
                                                   stage.maxPosition),
        static_cast<std::int32_t>(stage.records.velocity.acceleration),
        static_cast<std::int32_t>(stage.records.velocity.maxVelocity >> 1u));
}

ZORV_ProfileModeParams WybXChannelProfile(const WybXChannelStage& stage) {
    return SimulatedWybXChannelRecords::JerkOnly({.profile = 0, .jerk = stage.jerk, .reserved = {}});
}

}  // namespace

SimulatedWybXBrushlessLogicalChannelStateStore::SimulatedWybXBrushlessLogicalChannelStateStore(
    std::uint32_t serialNumber, const WybXChannelStage& stage)
    : GeneralMoveParamsStoreSlot(storeMutex, stage.records.generalMove, SimulatedWybXChannelRecords::NoNegativeBacklash),
      HomeParamsStoreSlot(storeMutex, stage.records.home),
      JogParamsStoreSlot(storeMutex, stage.records.jog),
      MoveAbsoluteParamsStoreSlot(storeMutex, {WybXChannelValues::DefaultAbsolutePosition_FromFirmware}),
      MoveRelativeParamsStoreSlot(storeMutex, {WybXChannelValues::DefaultRelativePosition_FromFirmware}),
      // The host's channel asks for scenario 0 and knows no other; the
      // stage's sets are 1 (normal) and 2 (settled).
      CurrentLoopParamsStoreSlot(storeMutex,
                                 {{0, stage.records.currentLoop},
                                  {1, stage.records.currentLoop},
                                  {2, stage.settledCurrentLoop}},
                                 SimulatedIndexedKeys::AddedOnWrite),
      SimulatedIoTriggerParamsStoreSlot(storeMutex, SimulatedWybXChannelRecords::IoTrigger()),
      SimulatedLcdMoveParamsStoreSlot(storeMutex, WybXChannelKnob(stage)),
      SimulatedJoystickParamsStoreSlot(storeMutex, stage.joystick),
      SimulatedMotorOutputParamsStoreSlot(storeMutex, stage.records.motorOutput),
      PositionLoopParamsStoreSlot(storeMutex,
                                  {{1, stage.records.positionLoop},
                                   {2, stage.records.positionLoop},
                                   {3, stage.records.positionLoop}},
                                  SimulatedIndexedKeys::AddedOnWrite),
      SimulatedProfileModeParamsStoreSlot(storeMutex, WybXChannelProfile(stage), SimulatedWybXChannelRecords::JerkOnly),
      SimulatedIoPositionTriggerEnableStateStoreSlot(storeMutex,
                                                     WybXChannelValues::IoPositionTriggerEnableState_FromFirmware),
      SimulatedTrackSettleParamsStoreSlot(storeMutex, stage.records.trackSettle),
      VelocityParamsStoreSlot(storeMutex, stage.records.velocity),
      MirroredWybornStatusStoreSlot(storeMutex, {.position = WybXChannelValues::Position_FromFirmware,
                                                 .encoderCount = WybXChannelValues::Position_FromFirmware,
                                                 .velocity = WybXChannelValues::Velocity_FromFirmware,
                                                 .motorCurrent = 0,
                                                 .statusBits = WybXChannelValues::InitialStatusBits}),
      SimulatedWybXStageAxisStoreSlot(storeMutex, stage.records.stageAxis),
      hardwareInfo_(SimulatedWybXChannelRecords::HardwareInfo(serialNumber,
                                                              WybXChannelValues::HarwareInfo_NotesFromFirmware)),
      limitSwitch_(stage.records.limitSwitch),
      maxPosition_(stage.maxPosition),
      rotary_(stage.rotary) {}

}  // namespace Corvelin::MotionControl::Simulation::Devices
