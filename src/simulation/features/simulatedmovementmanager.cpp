/*
 * Simulates one axis as a state machine driven by ticks. A request goes into a one-place slot and
 * wakes the ticker; the next Tick takes it, fixes the target, advances the position and updates
 * the status bits. Arrival queues a follow-up request in the same slot: the second homing phase
 * after the first, otherwise a Stop. An ordinary move therefore produces a completed report and,
 * if nothing replaces the Stop, a stopped report on a later tick.
 */
#include "simulation/features/simulatedmovementmanager.h"

#include <algorithm>
#include <cstdlib>

#include "utilities/saturatingcast.h"

namespace Corvelin::MotionControl::Simulation::Features {

using Utilities::SaturatingNarrow;
using Utilities::SaturatingRound;
using Utilities::SaturatingTruncate;

namespace {

using Bits = std::uint32_t;
constexpr Bits ClockwiseHardLimit = 0x1;
constexpr Bits CounterclockwiseHardLimit = 0x2;
constexpr Bits MovingClockwise = 0x10;
constexpr Bits MovingCounterclockwise = 0x20;
constexpr Bits JoggingClockwise = 0x40;
constexpr Bits JoggingCounterclockwise = 0x80;
constexpr Bits Homing = 0x200;
constexpr Bits Homed = 0x400;
constexpr Bits Settled = 0x2000;

void Assign(Bits& bits, Bits bit, bool on) { bits = on ? (bits | bit) : (bits & ~bit); }

// The added 1 keeps the margin above zero even for a maximum of 0. A maximum of 100000 gives 501,
// so the limits become 100501 and -501.
std::int32_t TravelMargin(std::int32_t maxPosition) {
    return SaturatingRound<std::int32_t>(static_cast<double>(maxPosition) *
                                             SimulatedMovementManager::TravelMarginPercentage / 100.0 +
                                         1.0);
}

}  // namespace

SimulatedMovementManager::SimulatedMovementManager(IMovementStatusStore& status,
                                                   IVelocityParamsReadOnlyStore& velocity,
                                                   IActuatorInfoReadOnlyStore& actuator, ISimulatedTickSource& ticks)
    : status_(status),
      velocity_(velocity),
      actuator_(actuator),
      maxPosition_(actuator.GetMaxPosition()),
      upperLimit_(SaturatingNarrow<std::int32_t>(std::int64_t{maxPosition_} + TravelMargin(maxPosition_))),
      lowerLimit_(SaturatingNarrow<std::int32_t>(std::int64_t{0} - TravelMargin(maxPosition_))) {
    ticker_ = ticks.CreateTicker(*this);
    // The first idle tick sets settled and tells any early subscriber.
    ticker_->Wake();
}

// Resetting in the body ends the ticks while every member is still alive.
SimulatedMovementManager::~SimulatedMovementManager() { ticker_.reset(); }

// The caller holds mutex_. Ids start at 1, so 0 means that no request has been taken. A request
// still waiting is overwritten: if 5 and then 6 arrive before a tick, 5 never runs and gets no
// completion.
std::int64_t SimulatedMovementManager::QueueLocked(SimulatedMovementType kind, std::int32_t value,
                                                   ISimulatedMoveEnded* subscriber) {
    const std::int64_t id = ++moveIdCounter_;
    if (subscriber != nullptr && std::find(subscribers_.begin(), subscribers_.end(), subscriber) == subscribers_.end()) {
        subscribers_.push_back(subscriber);
        idleReported_ = false;
    }
    pending_ = SimulatedMovementRequest{kind, value, id};
    return id;
}

std::int64_t SimulatedMovementManager::RequestMove(const SimulatedMovementType& kind, std::int32_t value,
                                                   ISimulatedMoveEnded* subscriber) {
    std::int64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = QueueLocked(kind, value, subscriber);
    }
    // Called after mutex_ is released, since a tick needs that lock. The tick may even finish
    // before the caller has the id, which is why a caller that matches ids must hold its own lock
    // across this call.
    Wake();
    return id;
}

void SimulatedMovementManager::SubscribeToSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) {
    if (subscriber == nullptr) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (std::find(subscribers_.begin(), subscribers_.end(), subscriber) != subscribers_.end()) {
            return;
        }
        subscribers_.push_back(subscriber);
        // The new subscriber has not yet heard of the idle state. On an idle channel this brings a
        // tick that sends Stopped to all subscribers, not just to the new one.
        idleReported_ = false;
    }
    Wake();
}

void SimulatedMovementManager::UnsubscribeFromSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) {
    std::lock_guard lock(mutex_);
    std::erase(subscribers_, subscriber);
}

void SimulatedMovementManager::ResumeEndOfMoveMessages() {
    std::lock_guard lock(mutex_);
    endOfMoveMessages_ = true;
}

void SimulatedMovementManager::SuspendEndOfMoveMessages() {
    std::lock_guard lock(mutex_);
    // Only the flag handed to the callbacks changes; subscribers are still called and decide for
    // themselves what to send.
    endOfMoveMessages_ = false;
}

void SimulatedMovementManager::RefreshStatus() {
    {
        std::lock_guard lock(mutex_);
        // During a move this has no visible effect, because Stopped is reported only once a Stop
        // is in force.
        idleReported_ = false;
    }
    Wake();
}

void SimulatedMovementManager::Wake() {
    if (ticker_) {
        ticker_->Wake();
    }
}

bool SimulatedMovementManager::IsSubscribed(ISimulatedMoveEnded* subscriber) const {
    std::lock_guard lock(mutex_);
    return std::find(subscribers_.begin(), subscribers_.end(), subscriber) != subscribers_.end();
}

bool SimulatedMovementManager::Tick() {
    Report report = Report::None;
    bool arrived = false;
    std::vector<ISimulatedMoveEnded*> told;
    bool flag = true;
    std::int64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        std::optional<SimulatedMovementRequest> taken;
        // The swap empties the slot, and mutex_ stays held until the follow-up is queued below, so
        // that follow-up cannot overwrite a request from the host.
        taken.swap(pending_);
        const ZORV_VelocityParams velocity = velocity_.GetVelocityParams();
        status_.UpdateMovementStatus([&](ZORV_UniversalStatus& status) {
            if (taken) {
                // Each request ramps up from standstill, even one that replaces a running move or
                // starts the second homing phase.
                tickCount_ = 0;
                currentVelocity_ = 0.0;
                kind_ = taken->kind;
                // Relative moves count from the position at this tick, not at the time of the
                // request.
                target_ = EvaluateTargetPosition(*taken, status.position);
                currentMoveId_ = taken->moveId;
                if (kind_ == SimulatedMovementType::Stop) {
                    idleReported_ = false;
                }
            }
            if (kind_ == SimulatedMovementType::Stop) {
                // A stop takes effect at once: there is no deceleration and the position stays
                // where it is.
                status.velocity = 0;
                status.motorCurrent = 0;
                report = Report::Stopped;
            } else {
                SimulateIntervalMovement(status, velocity);
                // Exact comparison works because the last step is set to the target itself.
                arrived = status.position == target_;
            }
            UpdateMovingStatus(status);
        });
        if (arrived) {
            if (kind_ == SimulatedMovementType::Home) {
                // The second phase keeps the id, so the requester sees one move and gets its
                // completion only after both phases.
                pending_ = SimulatedMovementRequest{SimulatedMovementType::HomePhase2, 0, currentMoveId_};
            } else {
                // The Stop gets an id of its own: move 7 ends with MoveCompleted for 7, and the
                // Stopped that follows carries 8 or later.
                static_cast<void>(QueueLocked(SimulatedMovementType::Stop, 0, nullptr));
                report = Report::Completed;
            }
        }
        if (report != Report::None) {
            told = subscribers_;
            flag = endOfMoveMessages_;
            id = currentMoveId_;
        }
        if (report == Report::Stopped) {
            // Set before the callbacks run, so that a subscription or refresh made from inside one
            // can clear it again and get another tick.
            idleReported_ = true;
        }
    }
    for (ISimulatedMoveEnded* subscriber : told) {
        // One told earlier in this round may have unsubscribed it.
        if (!IsSubscribed(subscriber)) {
            continue;
        }
        if (report == Report::Completed) {
            subscriber->MoveCompleted(flag, id);
        } else {
            subscriber->Stopped(flag, id);
        }
    }
    // The state is read afresh because a callback may have queued a move. A false result means
    // there is no work left until the next Wake.
    std::lock_guard lock(mutex_);
    return pending_.has_value() || kind_ != SimulatedMovementType::Stop || !idleReported_;
}

std::int32_t SimulatedMovementManager::EvaluateTargetPosition(const SimulatedMovementRequest& request,
                                                              std::int32_t position) {
    std::int64_t target = 0;
    switch (request.kind) {
    case SimulatedMovementType::Home:
    case SimulatedMovementType::VelocityForward:
        // Homing first runs to the upper limit; its second phase then returns to the minimum, 0.
        target = upperLimit_;
        break;
    case SimulatedMovementType::HomePhase2:
        target = minPosition_;
        break;
    case SimulatedMovementType::Absolute:
        target = request.value;
        break;
    case SimulatedMovementType::Relative:
    case SimulatedMovementType::Jog:
        target = std::int64_t{position} + request.value;
        break;
    case SimulatedMovementType::VelocityReverse:
        target = lowerLimit_;
        break;
    default:
        // Reached for Stop, which does not use the target.
        target = 0;
        break;
    }
    if (actuator_.GetHasRotaryActuator()) {
        // The remainder's sign follows the dividend; no wrap without a
        // maximum to wrap at.
        if (maxPosition_ != 0) {
            // With a maximum of 360, a target of 370 becomes 10 and one of -30 stays -30.
            target %= maxPosition_;
        }
        return SaturatingNarrow<std::int32_t>(target);
    }
    // Both limits fit 32 bits, so the cast loses nothing after the clamp. With an upper limit of
    // 100501, a target of 200000 becomes 100501.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(target, lowerLimit_, upperLimit_));
}

void SimulatedMovementManager::SimulateIntervalMovement(ZORV_UniversalStatus& status,
                                                        const ZORV_VelocityParams& velocity) {
    ++tickCount_;
    const double elapsed = TickSeconds * tickCount_;
    const double maxVelocity = velocity.maxVelocity;
    if (maxVelocity > currentVelocity_) {
        // Velocity is worked out from the time since the move began, not added up tick by tick. An
        // acceleration of 261417 gives 76661810 after the first 0.1 s, which, if below the
        // maximum, makes a step of 345550.
        const double ramp = elapsed * (velocity.acceleration / AccelerationFactor) * VelocityFactor;
        // Low 32 bits of the truncated value, as an unsigned number.
        auto v = static_cast<std::uint32_t>(static_cast<std::uint64_t>(SaturatingTruncate<std::int64_t>(ramp)));
        if (velocity.maxVelocity < v) {
            v = velocity.maxVelocity;
        }
        currentVelocity_ = v;
    }
    std::int32_t step = SaturatingRound<std::int32_t>(currentVelocity_ * TickSeconds / VelocityFactor * PositionFactor);
    if (step == 0 && currentVelocity_ > 0.0) {
        // A slow move must still advance: a velocity of 100 gives about 0.45, which rounds to 0,
        // and the move would not progress.
        step = 1;
    }
    const std::int64_t position = status.position;
    const std::int64_t difference = position - target_;
    const std::int64_t stride = std::llabs(std::int64_t{step});
    // A target within one stride is reached exactly, not overshot: from 990 with a stride of 25, a
    // target of 1000 gives 1000. A move to the current position thus completes on its first tick.
    if (std::llabs(difference) <= stride) {
        status.position = target_;
    } else if (position < target_) {
        status.position = SaturatingNarrow<std::int32_t>(position + stride);
    } else {
        status.position = SaturatingNarrow<std::int32_t>(position - stride);
    }
    // Uses the difference from before the step, so the arriving tick still reports the direction
    // travelled.
    const double direction = difference > 0 ? -1.0 : 1.0;
    // Guards the divisions below. At half the maximum velocity in reverse they give a current of
    // -20 and a velocity of -16383.
    if (velocity.maxVelocity == 0) {
        status.motorCurrent = 0;
        status.velocity = 0;
    } else {
        status.motorCurrent = SaturatingTruncate<std::int16_t>(CurrentScale * currentVelocity_ / maxVelocity * direction);
        status.velocity = SaturatingTruncate<std::int16_t>(VelocityScale * currentVelocity_ / maxVelocity * direction);
    }
}

void SimulatedMovementManager::UpdateMovingStatus(ZORV_UniversalStatus& status) const {
    Bits bits = status.statusBits;
    const std::int32_t position = status.position;
    // Equality is enough here, since a linear move clamped to a limit lands exactly on it.
    Assign(bits, ClockwiseHardLimit, position == upperLimit_);
    Assign(bits, CounterclockwiseHardLimit, position == lowerLimit_);
    if (kind_ == SimulatedMovementType::Stop) {
        bits |= Settled;
        bits &= ~(MovingCounterclockwise | MovingClockwise | JoggingCounterclockwise | JoggingClockwise);
    } else {
        bits &= ~Settled;
        const bool forward = position <= target_;
        Assign(bits, MovingClockwise, forward);
        Assign(bits, MovingCounterclockwise, !forward);
        if (kind_ == SimulatedMovementType::Jog) {
            Assign(bits, JoggingClockwise, forward);
            Assign(bits, JoggingCounterclockwise, !forward);
        }
    }
    if (kind_ == SimulatedMovementType::Home) {
        // Homed is lost as soon as homing starts and returns only when the second phase arrives.
        // Other kinds clear Homing but keep Homed, so a stop during homing leaves neither bit set.
        bits &= ~Homed;
        bits |= Homing;
    } else if (kind_ == SimulatedMovementType::HomePhase2) {
        if (position == target_) {
            bits |= Homed;
            bits &= ~Homing;
        }
    } else {
        bits &= ~Homing;
    }
    status.statusBits = static_cast<ZORV_UniversalStatusBit>(bits);
}

}  // namespace Corvelin::MotionControl::Simulation::Features
