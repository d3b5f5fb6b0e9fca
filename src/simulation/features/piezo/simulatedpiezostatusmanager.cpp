/*
 * Turns zero, move and mode requests for a piezo channel into gradual changes of its stored
 * status. A zero or move request is checked against the status bits and the running action, then
 * left in a single pending slot; the next tick adopts it, and later ticks step the output until
 * the action is done. A mode change skips the slot and is written at once. Both paths end in
 * UpdateStatusStore, which also ends the action, and all of it runs under one mutex.
 */
#include "simulation/features/piezo/simulatedpiezostatusmanager.h"

#include <algorithm>
#include <cstdlib>

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

namespace {

constexpr std::uint32_t PiezoEngineEnabledBit = 0x80000000U;
constexpr std::uint32_t PiezoEngineClosedLoopBit = 0x400U;
constexpr std::uint32_t PiezoEngineZeroedBit = 0x10U;
constexpr std::uint32_t PiezoEngineZeroingBit = 0x20U;
constexpr ZORV_PZ_PositionControlMode PiezoEngineClosedLoop = 2;
constexpr ZORV_PZ_PositionControlMode PiezoEngineClosedLoopSmooth = 4;

// 16-bit wrap-around, as the amplifier's arithmetic does.
std::int16_t PiezoEngineWrap(std::int32_t value) {
    // Keeps the low 16 bits: 40000 becomes -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFU));
}

void PiezoEngineSetFlag(ZORV_PZ_Status& status, std::uint32_t bit, bool on) {
    status.statusBits = on ? (status.statusBits | bit) : (status.statusBits & ~bit);
}

}  // namespace

SimulatedPiezoStatusManager::SimulatedPiezoStatusManager(ISimulatedPiezoStatusStore& status,
                                                         ISimulatedPositionControlModeStore& mode,
                                                         ISimulatedTickSource& ticks)
    : status_(status), mode_(mode) {
    // Idle until the first request: no Wake here.
    ticker_ = ticks.CreateTicker(*this);
}

SimulatedPiezoStatusManager::~SimulatedPiezoStatusManager() { ticker_.reset(); }

bool SimulatedPiezoStatusManager::IsChannelEnabled(const ZORV_PZ_Status& status) const {
    return (status.statusBits & PiezoEngineEnabledBit) != 0;
}

bool SimulatedPiezoStatusManager::IsClosedLoop(const ZORV_PZ_Status& status) const {
    return (status.statusBits & PiezoEngineClosedLoopBit) != 0;
}

// A request still waiting in pending_ does not make the channel busy, so a second one can replace
// it before the tick.
bool SimulatedPiezoStatusManager::IsReadyForNewAction(const ZORV_PZ_Status& status) const {
    return IsChannelEnabled(status) && current_ == SimulatedPiezoActionType::None;
}

void SimulatedPiezoStatusManager::Queue(SimulatedPiezoActionType type, std::int32_t value) {
    // A later request in the same period replaces the one still waiting.
    pending_ = SimulatedPiezoActionRequest{type, value};
    if (ticker_) {
        ticker_->Wake();
    }
}

void SimulatedPiezoStatusManager::SetZero() {
    std::lock_guard lock(mutex_);
    if (IsReadyForNewAction(status_.GetPiezoStatus())) {
        Queue(SimulatedPiezoActionType::Zero, 0);
    }
}

// In closed loop the move is taken even while another action runs; otherwise the channel must be
// enabled and idle. SetOutputVoltage mirrors this for open loop.
void SimulatedPiezoStatusManager::SetTargetPosition(std::int16_t position) {
    std::lock_guard lock(mutex_);
    const ZORV_PZ_Status status = status_.GetPiezoStatus();
    if (IsClosedLoop(status) || IsReadyForNewAction(status)) {
        Queue(SimulatedPiezoActionType::MoveToTarget, position);
    }
}

void SimulatedPiezoStatusManager::SetOutputVoltage(std::int16_t voltage) {
    std::lock_guard lock(mutex_);
    const ZORV_PZ_Status status = status_.GetPiezoStatus();
    if (!IsClosedLoop(status) || IsReadyForNewAction(status)) {
        Queue(SimulatedPiezoActionType::MoveToTarget, voltage);
    }
}

void SimulatedPiezoStatusManager::RequestSetPositionControlMode(const ZORV_PZ_PositionControlMode& mode) {
    std::lock_guard lock(mutex_);
    if (IsReadyForNewAction(status_.GetPiezoStatus())) {
        positionControlMode_ = mode;
        // Passing done as true leaves the engine idle, so the change needs no tick. A request
        // already waiting stays queued and runs afterwards.
        UpdateStatusStore(SimulatedPiezoActionType::ChangePositionControlMode, true);
    }
}

bool SimulatedPiezoStatusManager::Tick() {
    std::lock_guard lock(mutex_);
    if (pending_) {
        const SimulatedPiezoActionRequest request = *pending_;
        pending_.reset();
        // The count restarts with each adopted request, so a replacing action gets its full time.
        tickCount_ = 0;
        current_ = request.type;
        const std::int16_t value = PiezoEngineWrap(request.value);
        // Only moves are raised to the minimum: a target of -10000 becomes -4206.
        target_ = request.type == SimulatedPiezoActionType::MoveToTarget ? std::max(value, MinimumAchievableOutput)
                                                                         : value;
    }
    if (current_ == SimulatedPiezoActionType::None) {
        return false;
    }
    ++tickCount_;
    const ZORV_PZ_Status status = status_.GetPiezoStatus();
    if (target_ != status.outputVoltage) {
        const std::int16_t distance = PiezoEngineWrap(std::int32_t{target_} - std::int32_t{status.outputVoltage});
        const std::int32_t magnitude = std::abs(std::int32_t{distance});
        // Step is 32767 / (250 / 100) = 16383, the inner division giving 2. A move from 0 to 20000
        // reaches 16383 on the first tick; the remaining 3617 is within a step, so the second tick
        // lands exactly on the target.
        if (magnitude > std::int32_t{Step}) {
            // The direction comes from output_ and target_, not from the sign of distance, which
            // can wrap: from -4206 to 32767 the difference 36973 becomes -28563, yet the output
            // must rise.
            if (output_ < target_) {
                output_ = PiezoEngineWrap(std::int32_t{output_} + Step);
            } else if (output_ > target_) {
                output_ = PiezoEngineWrap(std::int32_t{output_} - Step);
            }
        } else {
            output_ = target_;
        }
    }
    // Zeroing ends by time, at tick 10 (10 * 100 = 1000), even if the output reached 0 earlier; a
    // move ends on arrival.
    const bool done = current_ == SimulatedPiezoActionType::Zero
                          ? static_cast<std::int64_t>(tickCount_) * TickMilliseconds >= ZeroingMilliseconds
                          : output_ == target_;
    UpdateStatusStore(current_, done);
    // Read after UpdateStatusStore, which clears current_ when the action ends; that lets the
    // ticker rest.
    return current_ != SimulatedPiezoActionType::None || pending_.has_value();
}

void SimulatedPiezoStatusManager::UpdateStatusStore(SimulatedPiezoActionType action, bool done) {
    // The comparison is strict, so the time limit takes effect at tick 1201, not 1200.
    if (done || static_cast<std::int64_t>(tickCount_) * TickMilliseconds > ActionTimeoutMilliseconds) {
        current_ = SimulatedPiezoActionType::None;
    }
    // Starts from the stored record so that status bits not touched here, such as the enabled bit,
    // survive the write.
    ZORV_PZ_Status status = status_.GetPiezoStatus();
    if (action == SimulatedPiezoActionType::Zero) {
        PiezoEngineSetFlag(status, PiezoEngineZeroedBit, done);
        PiezoEngineSetFlag(status, PiezoEngineZeroingBit, !done);
    }
    if (action == SimulatedPiezoActionType::ChangePositionControlMode) {
        // Modes 2 and 4 set the bit and other values clear it; the move requests read it to decide
        // which loop the channel is in.
        PiezoEngineSetFlag(status, PiezoEngineClosedLoopBit,
                           positionControlMode_ == PiezoEngineClosedLoop ||
                               positionControlMode_ == PiezoEngineClosedLoopSmooth);
    }
    status.outputVoltage = output_;
    status.position = output_;
    if (action == SimulatedPiezoActionType::ChangePositionControlMode) {
        mode_.SetPositionControlMode(positionControlMode_);
    }
    status_.SetPiezoStatus(status);
}

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
