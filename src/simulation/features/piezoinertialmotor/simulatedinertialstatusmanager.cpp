/*
 * Plays the moves of one inertial channel tick by tick and tells subscribers how they end.
 * RequestMove queues a request and wakes the ticker; each Tick takes at most one request, advances
 * the position, updates the status bits and then reports. The motion object supplies bounds,
 * targets and rates, while the position and bits live in the status store. mutex_ guards the queue
 * and the current move, and Tick takes the store's mutex inside it, so code called under the
 * store's mutex must not wait for mutex_.
 */
#include "simulation/features/piezoinertialmotor/simulatedinertialstatusmanager.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "utilities/saturatingcast.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

using Utilities::SaturatingNarrow;
using Utilities::SaturatingRound;
using Utilities::SaturatingTruncate;

namespace {

void AssignInertialBit(std::uint32_t& bits, std::uint32_t bit, bool on) { bits = on ? (bits | bit) : (bits & ~bit); }

}  // namespace

// bounds_ is computed through motion_, so motion_ must be declared before it in the class. The
// ticker comes last, as it is given this object and needs its members ready.
SimulatedInertialStatusManager::SimulatedInertialStatusManager(IPiezoInertialMotorStatusStore& status,
                                                               std::unique_ptr<ISimulatedInertialMotion> motion,
                                                               ISimulatedTickSource& ticks)
    : status_(status), motion_(std::move(motion)), bounds_(motion_->EvaluateBounds()) {
    ticker_ = ticks.CreateTicker(*this);
}

// The ticker calls into this object, so it goes before the other members are destroyed.
SimulatedInertialStatusManager::~SimulatedInertialStatusManager() { ticker_.reset(); }

// The caller holds mutex_. Returns 0 for a refused kind, which then neither uses up an id nor adds
// the subscriber.
std::int64_t SimulatedInertialStatusManager::QueueLocked(SimulatedMovementType kind, std::int32_t value,
                                                         ISimulatedMoveEnded* subscriber) {
    if (!motion_->Accepts(kind)) {
        return 0;
    }
    const std::int64_t id = ++moveIdCounter_;
    // When Add returns true, a stop that was already reported becomes due again, so the new
    // subscriber hears of it too.
    if (subscribers_.Add(subscriber)) {
        stopReported_ = false;
    }
    pending_.push_back(SimulatedMovementRequest{kind, value, id});
    return id;
}

std::int64_t SimulatedInertialStatusManager::RequestMove(const SimulatedMovementType& kind, std::int32_t value,
                                                         ISimulatedMoveEnded* subscriber) {
    std::int64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = QueueLocked(kind, value, subscriber);
    }
    // Woken after mutex_ is released, because Tick takes it. A refused request leaves the ticker
    // alone.
    if (id != 0) {
        Wake();
    }
    return id;
}

void SimulatedInertialStatusManager::SubscribeToSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) {
    {
        std::lock_guard lock(mutex_);
        if (!subscribers_.Add(subscriber)) {
            return;
        }
        stopReported_ = false;
    }
    Wake();
}

void SimulatedInertialStatusManager::UnsubscribeFromSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) {
    subscribers_.Remove(subscriber);
}

void SimulatedInertialStatusManager::ResumeEndOfMoveMessages() {
    std::lock_guard lock(mutex_);
    endOfMoveMessages_ = true;
}

// Does not silence the reports: Tick still tells the subscribers and passes them this flag.
void SimulatedInertialStatusManager::SuspendEndOfMoveMessages() {
    std::lock_guard lock(mutex_);
    endOfMoveMessages_ = false;
}

void SimulatedInertialStatusManager::Wake() {
    if (ticker_) {
        ticker_->Wake();
    }
}

bool SimulatedInertialStatusManager::Tick() {
    Report report = Report::None;
    bool flag = true;
    std::int64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        std::optional<SimulatedMovementRequest> taken;
        if (!pending_.empty()) {
            taken = pending_.front();
            pending_.pop_front();
        }
        // Asked before the record is taken: whether a move arriving now may
        // stop (a disabled channel refuses it).
        const bool stopAccepted = motion_->Accepts(SimulatedMovementType::Stop);
        bool arrived = false;
        bool homeHalfway = false;
        // One step under the store's mutex: a position-counts set between
        // the read and the write would otherwise be lost.
        status_.UpdatePiezoInertialMotorStatus([&](ZORV_PZIM_Status& status) {
            // The new request replaces a move still under way, which then ends without a report.
            // The ramp starts again from zero, and the target is worked out from the position at
            // this moment, not from the one when the request was queued.
            if (taken) {
                tickCount_ = 0;
                currentVelocity_ = 0.0;
                kind_ = taken->kind;
                bounds_ = motion_->EvaluateBounds();
                target_ = motion_->EvaluateTarget(*taken, status.position, bounds_);
                currentMoveId_ = taken->moveId;
                // Each requested stop is reported, even if the channel was already stopped.
                if (kind_ == SimulatedMovementType::Stop) {
                    stopReported_ = false;
                }
            }
            if (kind_ == SimulatedMovementType::Stop) {
                report = Report::Stopped;
            } else {
                arrived = Advance(status);
            }
            UpdateBits(status);
            // Copied before EndArrivedLocked gives the engine's own stop a new id, so that the
            // completion carries the id of the move that arrived.
            id = currentMoveId_;
            homeHalfway = arrived && kind_ == SimulatedMovementType::Home;
            if (arrived && !homeHalfway) {
                EndArrivedLocked(status, stopAccepted);
            }
        });
        // The second phase keeps the home's id and nothing is reported yet: a home with id 7 is
        // told as completed with id 7 once HomePhase2 arrives.
        if (homeHalfway) {
            // Before any request queued meanwhile: the home ends first.
            pending_.push_front(SimulatedMovementRequest{SimulatedMovementType::HomePhase2, 0, id});
        } else if (arrived) {
            report = Report::Completed;
        }
        flag = endOfMoveMessages_;
        // A standing stop sets Report::Stopped on every tick; stopReported_ lets only the first
        // one through.
        if (report == Report::Stopped) {
            if (stopReported_) {
                report = Report::None;
            }
            stopReported_ = true;
        }
    }
    // Told with both mutexes released, so a subscriber may request its next move from the
    // callback.
    if (report == Report::Completed) {
        subscribers_.TellCompleted(flag, id);
    } else if (report == Report::Stopped) {
        subscribers_.TellStopped(flag, id);
    }
    // Locked again because requests may have come in during the callbacks. True while a request
    // waits, a move is current or a stop is still untold.
    std::lock_guard lock(mutex_);
    return !pending_.empty() || kind_ != SimulatedMovementType::Stop || !stopReported_;
}

// Runs after UpdateBits, which counts a position equal to the target as forward and so still sets
// the clockwise bit on the arrival tick; the moving and jogging bits are cleared here.
void SimulatedInertialStatusManager::EndArrivedLocked(ZORV_PZIM_Status& status, bool stopAccepted) {
    status.statusBits &= ~(MovingClockwise | MovingCounterclockwise | JoggingClockwise | JoggingCounterclockwise);
    if (!stopAccepted || motion_->PlaysItself(kind_)) {
        return;
    }
    // The engine's own stop: current at once, told on the next tick.
    kind_ = SimulatedMovementType::Stop;
    // The stop gets an id of its own: if move 7 arrives while 8 is queued, the stop becomes 9.
    currentMoveId_ = ++moveIdCounter_;
    stopReported_ = false;
}

bool SimulatedInertialStatusManager::Advance(ZORV_PZIM_Status& status) {
    ++tickCount_;
    const double elapsed = TickSeconds * tickCount_;
    // Time limits the acquisition: once it is up, the position jumps to the target however far
    // away it is.
    if (kind_ == SimulatedMovementType::PulseParaAcquire && elapsed >= AcquisitionSeconds) {
        status.position = target_;
        return true;
    }
    if (motion_->PlaysItself(kind_)) {
        return motion_->Play(elapsed, target_, status.position);
    }
    const ISimulatedInertialMotion::Rates rates = motion_->RatesFor(kind_);
    // The velocity grows with the time since the move began, cut to whole units and capped at the
    // rate. With acceleration 1000 and rate 200, 0.1 s gives 100 and 0.25 s gives 200. There is no
    // ramp down before the target.
    if (currentVelocity_ < rates.rate) {
        double velocity = static_cast<double>(SaturatingTruncate<std::int64_t>(rates.acceleration * elapsed));
        if (velocity > rates.rate) {
            velocity = rates.rate;
        }
        currentVelocity_ = velocity;
    }
    // Rounded to whole position units, so a velocity worth less than half a unit per tick gives 0
    // and the position waits for the ramp to grow.
    const std::int64_t stride = std::llabs(std::int64_t{SaturatingRound<std::int32_t>(currentVelocity_ * TickSeconds)});
    const std::int64_t position = status.position;
    // A rest no longer than one stride lands exactly on the target, so the position never swings
    // past it: with target 1000 and stride 50, 900 goes to 950 and 970 to 1000. The difference is
    // taken in 64 bits, as two 32-bit positions can lie further apart than 32 bits hold.
    if (std::llabs(position - target_) <= stride) {
        status.position = target_;
    } else if (position < target_) {
        status.position = SaturatingNarrow<std::int32_t>(position + stride);
    } else {
        status.position = SaturatingNarrow<std::int32_t>(position - stride);
    }
    return status.position == target_;
}

// Works from the bits already stored, so those not assigned for the current kind keep their value.
void SimulatedInertialStatusManager::UpdateBits(ZORV_PZIM_Status& status) const {
    std::uint32_t bits = status.statusBits;
    const std::int32_t position = status.position;
    AssignInertialBit(bits, ClockwiseHardLimit, position == bounds_.upper);
    AssignInertialBit(bits, CounterclockwiseHardLimit, position == bounds_.lower);
    const bool atTarget = position == target_;
    // Homed is not among the cleared bits, so a stop does not undo a finished home.
    if (kind_ == SimulatedMovementType::Stop) {
        bits &= ~(MovingCounterclockwise | MovingClockwise | JoggingCounterclockwise | JoggingClockwise | Homing);
    } else {
        const bool forward = position <= target_;
        AssignInertialBit(bits, MovingClockwise, forward);
        AssignInertialBit(bits, MovingCounterclockwise, !forward);
        if (kind_ == SimulatedMovementType::Jog) {
            AssignInertialBit(bits, JoggingClockwise, forward);
            AssignInertialBit(bits, JoggingCounterclockwise, !forward);
        }
        // Homed goes as soon as a home starts and returns only when the second phase is at its
        // target; Homing stays set in between.
        if (kind_ == SimulatedMovementType::Home) {
            bits &= ~Homed;
            bits |= Homing;
        } else if (kind_ == SimulatedMovementType::HomePhase2) {
            if (atTarget) {
                bits |= Homed;
                bits &= ~Homing;
            }
        } else {
            bits &= ~Homing;
        }
        if (kind_ == SimulatedMovementType::PulseParaAcquire) {
            AssignInertialBit(bits, Acquiring, !atTarget);
            AssignInertialBit(bits, Acquired, atTarget);
        }
    }
    status.statusBits = bits;
}

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
