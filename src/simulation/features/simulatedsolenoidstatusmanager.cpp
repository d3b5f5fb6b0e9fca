/*
 * Runs the on/off timing of a simulated solenoid as a small state machine that the ticker advances
 * through Tick. Requests and mode sets only record their input and wake the ticker; Tick then
 * works out the output and ends cycles. It does so in three steps: read the stores, advance the
 * counters under mutex_, and, with the lock released, set the state, tell the subscribers and
 * write the output bit.
 */
#include "simulation/features/simulatedsolenoidstatusmanager.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace {

constexpr ZORV_SolenoidState SolenoidEngineOn = 1;
constexpr ZORV_SolenoidState SolenoidEngineOff = 2;
constexpr ZORV_SolenoidOperatingMode SolenoidEngineManual = 1;
constexpr ZORV_SolenoidOperatingMode SolenoidEngineSingle = 2;
constexpr ZORV_SolenoidOperatingMode SolenoidEngineRepeated = 3;
constexpr std::uint32_t SolenoidOutputBit = 0x1;

}  // namespace

SimulatedSolenoidStatusManager::SimulatedSolenoidStatusManager(ISimulatedSolenoidStatusStore& status,
                                                               ISimulatedSolenoidCycleParamsReadOnlyStore& cycle,
                                                               ISimulatedSolenoidOperatingModeStore& mode,
                                                               ISimulatedSolenoidStateStore& state,
                                                               ISimulatedTickSource& ticks)
    : status_(status), cycle_(cycle), mode_(mode), state_(state), lastMode_(mode.GetSolenoidOperatingMode()) {
    // Created in the body, when all members are ready; the Wake that follows asks for the first
    // tick.
    ticker_ = ticks.CreateTicker(*this);
    Wake();
}

SimulatedSolenoidStatusManager::~SimulatedSolenoidStatusManager() { ticker_.reset(); }

std::int64_t SimulatedSolenoidStatusManager::RequestMove(const SimulatedMovementType& /*kind*/,
                                                         std::int32_t /*value*/, ISimulatedMoveEnded* subscriber) {
    std::int64_t id = 0;
    {
        // Tick reads the counter on the ticker's thread, so the increment needs the lock. Two
        // requests before a cycle ends get ids 1 and 2, and the one completion carries 2.
        std::lock_guard lock(mutex_);
        id = ++requestCounter_;
    }
    // Added before the wake, so that a cycle ending on the very next tick already reaches this
    // subscriber.
    subscribers_.Add(subscriber);
    Wake();
    return id;
}

void SimulatedSolenoidStatusManager::SubscribeToSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) {
    subscribers_.Add(subscriber);
}

void SimulatedSolenoidStatusManager::UnsubscribeFromSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) {
    subscribers_.Remove(subscriber);
}

void SimulatedSolenoidStatusManager::SetSolenoidOperatingMode(const ZORV_SolenoidOperatingMode& mode) {
    // Stored before the wake, so that the tick finds the new mode and sees it differ from
    // lastMode_. Setting the same mode again ends nothing.
    mode_.SetSolenoidOperatingMode(mode);
    Wake();
}

void SimulatedSolenoidStatusManager::Wake() {
    if (ticker_) {
        ticker_->Wake();
    }
}

bool SimulatedSolenoidStatusManager::Tick() {
    const ZORV_SolenoidOperatingMode mode = mode_.GetSolenoidOperatingMode();
    const ZORV_SolenoidState state = state_.GetSolenoidState();
    const ZORV_SolenoidCycleParams cycle = cycle_.GetSolenoidCycleParams();
    bool output = false;
    bool endOfCycle = false;
    std::int64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        if (state == SolenoidEngineOn && mode == lastMode_) {
            const double onTime = cycle.onTime;
            const double period = static_cast<double>(cycle.onTime) + static_cast<double>(cycle.offTime);
            switch (mode) {
            case SolenoidEngineManual:
                output = true;
                break;
            case SolenoidEngineSingle:
                elapsed_ += TickMilliseconds;
                // Time is added before the test: with an on time of 300 the ticks at 100 and 200
                // give on, and the one at 300 gives off and ends the cycle. An on time of 0 ends
                // on the first tick.
                output = onTime > static_cast<double>(elapsed_);
                endOfCycle = !output;
                break;
            case SolenoidEngineRepeated:
                elapsed_ += TickMilliseconds;
                if (static_cast<double>(elapsed_) <= onTime) {
                    output = true;
                } else if (static_cast<double>(elapsed_) > period) {
                    // The overshoot is carried over instead of cleared: with a period of 500, the
                    // tick at 600 leaves 100.
                    elapsed_ = static_cast<float>(static_cast<double>(elapsed_) - period);
                    ++completedCycles_;
                    endOfCycle = cycle.numberOfCycles != 0 && completedCycles_ >= cycle.numberOfCycles;
                }
                break;
            default:
                // Trigger: the output follows an input the simulation does
                // not have.
                break;
            }
        } else if (mode != lastMode_) {
            lastMode_ = mode;
            endOfCycle = true;
        }
        if (endOfCycle) {
            elapsed_ = 0.0F;
            completedCycles_ = 0;
        }
        id = requestCounter_;
    }
    if (endOfCycle) {
        // Off is set before the subscribers are told, so a callback that sets the state On again
        // is not overwritten, and the fresh read at the end keeps the ticker running.
        state_.SetSolenoidState(SolenoidEngineOff);
        subscribers_.TellCompleted(true, id);
    }
    // Read late, so that a host write (the enable bit) just before is kept.
    ZORV_SolenoidStatus status = status_.GetSolenoidStatus();
    // Only the output bit changes: 0x5 with the output off becomes 0x4. An unchanged word is not
    // written back.
    const std::uint32_t bits = output ? (status.statusBits | SolenoidOutputBit) : (status.statusBits & ~SolenoidOutputBit);
    if (bits != status.statusBits) {
        status.statusBits = bits;
        status_.SetSolenoidStatus(status);
    }
    // On keeps the engine ticking; Off, with the output written, has nothing
    // left until the next set.
    return state_.GetSolenoidState() == SolenoidEngineOn;
}

}  // namespace Corvelin::MotionControl::Simulation::Features
