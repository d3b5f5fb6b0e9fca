/*
 * Sets up the starting state of a brushless channel of the universal controller. All the work is
 * in the constructor's initialiser list: each slot base gets the store's mutex and its first
 * record, from the stage or from the channel's constants, and afterwards serves reads and writes
 * by itself. What the host cannot change is copied into const members. The hardware information
 * comes from the helper shared with the stepper channels, so only the notes text is chosen here.
 */
#include "simulation/devices/simulatedwybxbrushlesslogicalchannelstatestore.h"

#include "simulation/devices/simulatedbrushlesschannelrecords.h"
#include "simulation/devices/simulatedwybxbrushlesslogicalchannelconstants.h"
#include "simulation/devices/simulatedwybxchannelrecords.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace WybXChannelValues = SimulatedWybXBrushlessLogicalChannelConstants;
using WybXChannelStage = ConnectedProducts::SimulatedBrushlessChannelStage;
using WybXChannelRecords = SimulatedBrushlessChannelRecords;

}  // namespace

// Home, jog and motor-output slots get no adjusting function here, so only general-move and
// profile records pass through one given in this list. Scenarios 0 and 1 begin with equal
// current-loop records but are separate entries: a write to 0 leaves 1 as it was. Position and
// encoder count likewise start from one constant, 0. The status bits start as 0x10000000, a single
// set bit, so the channel begins powered but not enabled. The mutex comes from the first
// non-virtual base and must stay ahead of the slots that refer to it.
SimulatedWybXBrushlessLogicalChannelStateStore::SimulatedWybXBrushlessLogicalChannelStateStore(
    std::uint32_t serialNumber, const WybXChannelStage& stage)
    : GeneralMoveParamsStoreSlot(storeMutex, stage.records.generalMove, WybXChannelRecords::NoNegativeBacklash),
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
      SimulatedIoTriggerParamsStoreSlot(storeMutex, WybXChannelRecords::IoTrigger()),
      SimulatedLcdMoveParamsStoreSlot(storeMutex, WybXChannelRecords::Knob(stage)),
      SimulatedJoystickParamsStoreSlot(storeMutex, stage.joystick),
      SimulatedMotorOutputParamsStoreSlot(storeMutex, stage.records.motorOutput),
      PositionLoopParamsStoreSlot(storeMutex,
                                  {{1, stage.records.positionLoop},
                                   {2, stage.records.positionLoop},
                                   {3, stage.records.positionLoop}},
                                  SimulatedIndexedKeys::AddedOnWrite),
      SimulatedProfileModeParamsStoreSlot(storeMutex, WybXChannelRecords::Profile(stage.jerk), WybXChannelRecords::JerkOnly),
      SimulatedIoPositionTriggerEnableStateStoreSlot(storeMutex,
                                                     WybXChannelValues::IoPositionTriggerEnableState_FromFirmware),
      SimulatedTrackSettleParamsStoreSlot(storeMutex, stage.records.trackSettle),
      VelocityParamsStoreSlot(storeMutex, stage.records.velocity),
      MirroredWybornStatusStoreSlot(storeMutex, {.position = WybXChannelValues::Position_FromFirmware,
                                                 .encoderCount = WybXChannelValues::Position_FromFirmware,
                                                 .velocity = WybXChannelValues::Velocity_FromFirmware,
                                                 .motorCurrent = 0,
                                                 .statusBits = WybXChannelValues::InitialStatusBits}),
      SimulatedNarrowingStageAxisStoreSlot(storeMutex, stage.records.stageAxis),
      hardwareInfo_(SimulatedWybXChannelRecords::HardwareInfo(serialNumber,
                                                              WybXChannelValues::HarwareInfo_NotesFromFirmware)),
      limitSwitch_(stage.records.limitSwitch),
      maxPosition_(stage.maxPosition),
      rotary_(stage.rotary) {}

}  // namespace Corvelin::MotionControl::Simulation::Devices
