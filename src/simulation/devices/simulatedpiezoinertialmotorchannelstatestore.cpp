/*
 * Keeps the records of one inertial motor channel and derives several views from them. The enable
 * state, current position and universal status have no storage of their own: they are read from
 * and written to the motor status record, so a change through one shows in the others. The slots
 * and the stage-axis cell are all built on the same mutex, which lets a method hold it across
 * several reads or a read and a write. That mutex has to be recursive, because the accessors
 * called inside take it again.
 */
#include "simulation/devices/simulatedpiezoinertialmotorchannelstatestore.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "utilities/saturatingcast.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// SimulatedStoreLock stands ahead of the slots in the base list, so it is built before any slot is
// handed storeMutex. The motor status and the piezo status start with equal values but are two
// separate records.
SimulatedPiezoInertialMotorChannelStateStore::SimulatedPiezoInertialMotorChannelStateStore(
    const ConnectedProducts::SimulatedZubrAStage& stage, const ZORV_HardwareInfo& hardware)
    : PiezoInertialMotorAbnormalMoveDetectionParamsStoreSlot(storeMutex, stage.abnormalMoveDetection),
      PiezoInertialMotorAmplifierOutputParamsStoreSlot(storeMutex, stage.amplifierOutput),
      PiezoInertialMotorClosedLoopMoveParamsStoreSlot(storeMutex, stage.closedLoopMove),
      PiezoInertialMotorClosedLoopParamsStoreSlot(storeMutex, stage.closedLoop),
      PiezoInertialMotorEthernetParamsStoreSlot(storeMutex, stage.ethernet),
      PiezoInertialMotorExternalTriggerConfigStoreSlot(storeMutex, stage.externalTriggerConfig),
      PiezoInertialMotorExternalTriggerParamsStoreSlot(storeMutex, stage.externalTriggerParams),
      PiezoInertialMotorJogParamsStoreSlot(storeMutex, stage.jog),
      PiezoInertialMotorOpenLoopMoveParamsStoreSlot(storeMutex, stage.openLoopMove),
      PiezoInertialMotorStatusStoreSlot(storeMutex, {0, 0, InitialStatusBits}),
      SimulatedPiezoStatusStoreSlot(storeMutex, {0, 0, InitialStatusBits}),
      SimulatedPositionControlModeStoreSlot(storeMutex, 1),
      hardware_(hardware),
      rotary_(stage.hasRotaryActuator),
      maxPosition_(Utilities::SaturatingTruncate<std::int32_t>(stage.maxPosition)),
      stageMaxPosition_(stage.stageAxis.maxPosition),
      stageMinPosition_(stage.stageAxis.minPosition),
      stageAxis_(storeMutex, stage.stageAxis) {}

// Reports 1 or 2, never 0: after a set with 0 the bit is clear and the state reads back as 2.
ZORV_EnableState SimulatedPiezoInertialMotorChannelStateStore::GetChannelEnableState() {
    return (GetPiezoInertialMotorStatus().statusBits & EnabledBit) != 0 ? ZORV_EnableState{1} : ZORV_EnableState{2};
}

void SimulatedPiezoInertialMotorChannelStateStore::SetChannelEnableState(const ZORV_EnableState& state) {
    // Changes the one bit inside the update, so position and the other flags survive. Disabling a
    // fresh channel turns 0xA0000000 into 0x20000000.
    UpdatePiezoInertialMotorStatus([&state](ZORV_PZIM_Status& status) {
        status.statusBits = state == 1 ? (status.statusBits | EnabledBit) : (status.statusBits & ~EnabledBit);
    });
}

std::int32_t SimulatedPiezoInertialMotorChannelStateStore::GetCurrentPosition() {
    return GetPiezoInertialMotorStatus().position;
}

std::int32_t SimulatedPiezoInertialMotorChannelStateStore::GetTriggerTargetPosition() {
    // Held over both reads so that the trigger record and the travel belong to the same moment.
    std::lock_guard lock(storeMutex);
    const ZORV_PZIM_ExternalTriggerParams trigger = GetExternalTriggerParams();
    // With a maximum of 1000000, a gain of 0.5 and an offset of 1000 this gives 1000000 x (5000 +
    // 1000) / 10000 = 600000. Working in double keeps the product from overflowing 32 bits before
    // the division.
    const double target = static_cast<double>(stageAxis_.Read().maxPosition) *
                          (static_cast<double>(trigger.analogInGain) * TriggerScale +
                           static_cast<double>(trigger.analogInOffset)) /
                          TriggerScale;
    // Gains the host wrote may be anything a float holds.
    if (!std::isfinite(target)) {
        // An infinite or NaN gain ends here, as it has no meaningful integer to saturate to.
        return 0;
    }
    return Utilities::SaturatingTruncate<std::int32_t>(target);
}

void SimulatedPiezoInertialMotorChannelStateStore::SetStageAxisParams(const ZORV_StageAxisParams& params) {
    // Only the two limits are taken from the caller; the record's other fields stay. They are
    // compared with the stage's own travel and not with the current values, so a narrowed range
    // can be widened again. For a stage of 0 to 1000, a request of -50 to 1200 becomes 0 to 1000.
    stageAxis_.Update([&](ZORV_StageAxisParams& axis) {
        axis.maxPosition = std::min(params.maxPosition, stageMaxPosition_);
        axis.minPosition = std::max(params.minPosition, stageMinPosition_);
    });
}

ZORV_UniversalStatus SimulatedPiezoInertialMotorChannelStateStore::GetUniversalStatus() {
    const ZORV_PZIM_Status status = GetPiezoInertialMotorStatus();
    // Zeroed first, because the motor status supplies just the position and the bits.
    ZORV_UniversalStatus universal{};
    universal.position = status.position;
    universal.statusBits = status.statusBits;
    return universal;
}

void SimulatedPiezoInertialMotorChannelStateStore::SetUniversalStatus(const ZORV_UniversalStatus& universal) {
    UpdatePiezoInertialMotorStatus([&universal](ZORV_PZIM_Status& status) {
        status.position = universal.position;
        // The bits are replaced as a whole, so a caller that leaves out bit 31 also disables the
        // channel. 0xA0002000 is stored as 0xA0000000.
        status.statusBits = universal.statusBits & ~SettledBit;
    });
}

void SimulatedPiezoInertialMotorChannelStateStore::UpdateUniversalStatus(
    const std::function<void(ZORV_UniversalStatus&)>& change) {
    // Covers the read, the change and the write, so no other writer's update is lost in between.
    // The callback runs with the mutex held; if it throws, nothing is written. Its edits reach the
    // record only through the setter, so changes to fields other than position and bits are
    // dropped, and the settled bit is cleared even if the callback does nothing.
    std::lock_guard lock(storeMutex);
    ZORV_UniversalStatus universal = GetUniversalStatus();
    change(universal);
    SetUniversalStatus(universal);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
