/*
 * Gives a simulated stepper channel its starting state and scales its encoder count on reading.
 * The constructor fills one slot per record, partly from the actuator and partly from the firmware
 * constants, and ties them all to one mutex. Two small helpers prepare the knob and stepper-loop
 * records beforehand. From then on the slots handle their own reads and writes, and the encoder
 * read is the one accessor with arithmetic here.
 */
#include "simulation/devices/simulatedwybxstepperlogicalchannelstatestore.h"

#include "simulation/connectedproducts/simulatedwybxstepperstages.h"
#include "simulation/devices/simulatedbrushlesschannelrecords.h"
#include "simulation/devices/simulatedwybxchannelrecords.h"
#include "simulation/devices/simulatedwybxstepperlogicalchannelconstants.h"
#include "simulation/simulatedscaledencodercount.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace WybXStepperValues = SimulatedWybXStepperLogicalChannelConstants;
using WybXStepperStage = ConnectedProducts::SimulatedWybXStepperStage;

// The actuator's travel in whole microsteps, toward zero.
std::int32_t WybXStepperTravel(const WybXStepperStage& stage) { return static_cast<std::int32_t>(stage.maxPosition); }

// The knob's acceleration and velocity are the firmware's own, not the
// actuator's.
ZORV_LcdMoveParams WybXStepperKnob(const WybXStepperStage& stage) {
    // Only the reference depends on the actuator: its rotary flag, counts per unit and travel. The
    // two values after it are both std::int32_t, acceleration first, so exchanging them would
    // still compile.
    return SimulatedBrushlessChannelRecords::Knob(
        SimulatedBrushlessChannelRecords::KnobReference(stage.rotary, stage.stageAxis.countsPerUnit,
                                                   WybXStepperTravel(stage)),
        WybXStepperValues::LcdMoveAcceleration_FromFirmware, WybXStepperValues::LcdMoveMaxVelocity_FromFirmware);
}

ZORV_StepperLoopParams WybXStepperLoop() {
    // The empty braces zero the whole record, so just the mode has to be set. Without them the
    // other fields could hold leftover values that a host would read back.
    ZORV_StepperLoopParams loop{};
    loop.loopMode = WybXStepperValues::StepperLoopMode_FromFirmware;
    return loop;
}

}  // namespace

// Base classes are built in the order the header lists them, not the order written here. The lock
// base stands ahead of the slots there, so storeMutex exists before a slot takes it and is
// destroyed after them. A new slot base must also come after the lock. The encoder cell is a
// member, hence built once the bases are done.
SimulatedWybXStepperLogicalChannelStateStore::SimulatedWybXStepperLogicalChannelStateStore(
    std::uint32_t serialNumber, const WybXStepperStage& stage)
    : BowIndexStoreSlot(storeMutex, 0),
      DigitalOutputsStoreSlot(storeMutex, 0),
      GeneralMoveParamsStoreSlot(storeMutex, stage.records.generalMove, SimulatedBrushlessChannelRecords::NoNegativeBacklash),
      HomeParamsStoreSlot(storeMutex, stage.records.home),
      JogParamsStoreSlot(storeMutex, stage.records.jog),
      MoveAbsoluteParamsStoreSlot(storeMutex, {WybXStepperValues::DefaultAbsolutePosition_FromFirmware}),
      MoveRelativeParamsStoreSlot(storeMutex, {WybXStepperValues::DefaultRelativePosition_FromFirmware}),
      CurrentLoopParamsStoreSlot(storeMutex,
                                 {{ConnectedProducts::SimulatedWybXStepperStages::CurrentLoopScenario, stage.currentLoop}},
                                 SimulatedIndexedKeys::AddedOnWrite),
      SimulatedIoTriggerParamsStoreSlot(storeMutex, SimulatedBrushlessChannelRecords::IoTrigger()),
      SimulatedLcdMoveParamsStoreSlot(storeMutex, WybXStepperKnob(stage)),
      SimulatedJoystickParamsStoreSlot(storeMutex, stage.joystick),
      SimulatedProfileModeParamsStoreSlot(storeMutex, SimulatedBrushlessChannelRecords::Profile(stage.jerk),
                                          SimulatedBrushlessChannelRecords::JerkOnly),
      SimulatedIoPositionTriggerEnableStateStoreSlot(storeMutex,
                                                     WybXStepperValues::IoPositionTriggerEnableState_FromFirmware),
      SimulatedStepperLoopParamsStoreSlot(storeMutex, WybXStepperLoop()),
      VelocityParamsStoreSlot(storeMutex, stage.records.velocity),
      PowerParamsStoreSlot(storeMutex, {.restFactor = WybXStepperValues::DefaultPowerParams_RestFactor_FromFirmware,
                                        .moveFactor = WybXStepperValues::DefaultPowerParams_MoveFactor_FromFirmware}),
      MirroredWybornStatusStoreSlot(storeMutex, {.position = WybXStepperValues::Position_FromFirmware,
                                                 .encoderCount = WybXStepperValues::Position_FromFirmware,
                                                 .velocity = WybXStepperValues::Velocity_FromFirmware,
                                                 .motorCurrent = 0,
                                                 .statusBits = WybXStepperValues::InitialStatusBits}),
      SimulatedNarrowingStageAxisStoreSlot(storeMutex, stage.stageAxis),
      hardwareInfo_(
          SimulatedWybXChannelRecords::HardwareInfo(serialNumber, WybXStepperValues::HarwareInfo_NotesFromFirmware)),
      limitSwitch_(stage.records.limitSwitch),
      maxPosition_(WybXStepperTravel(stage)),
      rotary_(stage.rotary),
      encoderCounter_(storeMutex, 0) {}

std::int32_t SimulatedWybXStepperLogicalChannelStateStore::GetEncoderCounter() {
    // Both factors multiply the stored count, 2048 x 0.138889108 being about 284.44, so a written
    // 10 reads back as 2844. The cell keeps the 10. Writing the 2844 back would scale it again, to
    // about 808961 on the next read. Stored counts beyond roughly 7.55 million reach the 32-bit
    // limit and are held there.
    return SimulatedScaledEncoderCount(encoderCounter_.Read(),
                                       WybXStepperValues::EncoderMicrostepsPerFullStep_FromFirmware,
                                       WybXStepperValues::EncoderCounterConversionFactor_FromFirmware);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
