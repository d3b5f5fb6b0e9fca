#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "simulation/features/iendofmovemessages.h"
#include "simulation/features/isimulatedmovementmanager.h"
#include "simulation/features/piezoinertialmotor/isimulatedinertialmotion.h"
#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/features/simulatedmoveendedsubscribers.h"
#include "simulation/features/simulatedmovementrequest.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/isimulatedticktarget.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

// The motion engine of one simulated inertial piezo motor channel: queues
// the requests in the order they come and takes one per tick (0.1 s of
// simulated time), so that a stop and a move sent within one tick are both
// carried out and answered, in order (a move taken while another is current
// replaces it at once, as a controller does). It moves the status record's
// position on a linear velocity ramp with no deceleration, keeps the
// channel's motion bits, and tells its subscribers when a move completes
// (MoveCompleted with the move's id) or the channel is stopped (Stopped with
// the id of the stop). What a request means, where it may go and how fast is
// the channel kind's (ISimulatedInertialMotion).
//
// The channel stops on the tick its move arrives: the record written with
// the completion shows neither moving nor jogging bit, so the completion
// message and any status read after it agree. The engine's own stop takes a
// move id of its own, and its Stopped comes on the next tick unless a
// queued request is taken then. A channel kind that refuses the stop (a
// disabled channel) keeps the move current, completing again on every tick;
// a move the kind plays itself stays current too. Either way the record of a
// tick that completes shows no motion.
//
// It ticks only while it has work: a request waiting, a move running, or a
// subscriber not yet told the current stop. A fresh engine does not tick.
//
// Threads: requests, subscriptions and the flag come from the stream's
// writing thread (and from inside callbacks); ticks from the ticker. One
// mutex guards the queue, the id counter, the flag and the move; the status is
// changed in one step under the store's mutex; subscribers are told over a
// snapshot with no lock held. The stores and the tick source are the
// controller's and outlive the engine; the engine must be destroyed (its
// ticker stopped) before the features it calls back.
class SimulatedInertialStatusManager : public ISimulatedMovementManager,
                                       public IEndOfMoveMessages,
                                       private ISimulatedTickTarget {
public:
    static constexpr double TickSeconds = 0.1;
    // A pulse-parameter acquisition is placed on its target by then.
    static constexpr double AcquisitionSeconds = 1.0;

    // Status bits the engine owns; every other bit is left as stored.
    static constexpr std::uint32_t ClockwiseHardLimit = 0x1;
    static constexpr std::uint32_t CounterclockwiseHardLimit = 0x2;
    static constexpr std::uint32_t MovingClockwise = 0x10;
    static constexpr std::uint32_t MovingCounterclockwise = 0x20;
    static constexpr std::uint32_t JoggingClockwise = 0x40;
    static constexpr std::uint32_t JoggingCounterclockwise = 0x80;
    static constexpr std::uint32_t Homing = 0x200;
    static constexpr std::uint32_t Homed = 0x400;
    static constexpr std::uint32_t Acquiring = 0x200000;
    static constexpr std::uint32_t Acquired = 0x400000;

    SimulatedInertialStatusManager(IPiezoInertialMotorStatusStore& status, std::unique_ptr<ISimulatedInertialMotion> motion,
                                   ISimulatedTickSource& ticks);
    // Stops the ticks first.
    ~SimulatedInertialStatusManager() override;

    SimulatedInertialStatusManager(const SimulatedInertialStatusManager&) = delete;
    SimulatedInertialStatusManager& operator=(const SimulatedInertialStatusManager&) = delete;

    // Returns 0 and keeps nothing when the channel kind refuses the request.
    std::int64_t RequestMove(const SimulatedMovementType& kind, std::int32_t value,
                             ISimulatedMoveEnded* subscriber) override;
    void SubscribeToSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) override;
    void UnsubscribeFromSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) override;

    void ResumeEndOfMoveMessages() override;
    void SuspendEndOfMoveMessages() override;

protected:
    // The channel's status store, for a derived engine's own one-step
    // changes.
    IPiezoInertialMotorStatusStore& StatusStore() { return status_; }

    // Stops the ticks and waits for a running one. A derived engine calls it
    // first in its own destructor, so no tick runs while its part goes.
    void StopTicks() noexcept { ticker_.reset(); }

private:
    enum class Report { None, Completed, Stopped };

    bool Tick() override;
    std::int64_t QueueLocked(SimulatedMovementType kind, std::int32_t value, ISimulatedMoveEnded* subscriber);
    // On the tick the current move arrives: its record shows no motion, and
    // the channel stops unless the kind refuses the stop or plays the move.
    void EndArrivedLocked(ZORV_PZIM_Status& status, bool stopAccepted);
    // True when the move has ended (arrived, or played out).
    bool Advance(ZORV_PZIM_Status& status);
    void UpdateBits(ZORV_PZIM_Status& status) const;
    void Wake();

    IPiezoInertialMotorStatusStore& status_;
    const std::unique_ptr<ISimulatedInertialMotion> motion_;

    std::mutex mutex_;
    // Requests not yet taken, oldest first.
    std::deque<SimulatedMovementRequest> pending_;
    SimulatedMovementType kind_ = SimulatedMovementType::Stop;
    std::int32_t target_ = 0;
    std::int64_t currentMoveId_ = 0;
    std::int64_t moveIdCounter_ = 0;
    ISimulatedInertialMotion::Bounds bounds_;
    bool endOfMoveMessages_ = true;
    double currentVelocity_ = 0.0;
    std::uint32_t tickCount_ = 0;
    // Every subscriber has had a Stopped for the current stop.
    bool stopReported_ = true;
    SimulatedMoveEndedSubscribers subscribers_;

    // Last: made after everything a tick touches, destroyed first.
    std::unique_ptr<ISimulatedTicker> ticker_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
