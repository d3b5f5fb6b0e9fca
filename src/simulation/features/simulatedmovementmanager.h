#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "simulation/features/iendofmovemessages.h"
#include "simulation/features/isimulatedmovementmanager.h"
#include "simulation/features/simulatedmovementrequest.h"
#include "simulation/iactuatorinforeadonlystore.h"
#include "simulation/imovementstatusstore.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/isimulatedstatusrefresh.h"
#include "simulation/isimulatedticksource.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The motion engine of one simulated motor channel: takes one movement
// request per tick (0.1 s of simulated time), moves the stored position on a
// linear ramp, keeps the engine's universal status bits and tells its
// subscribers when a move completes (MoveCompleted with the move's id) or
// the channel is idle (Stopped with the id of the last request taken).
//
// It ticks only while it has work: a request waiting, a move running, or a
// subscriber not yet told the current idle state (the first tick after
// construction is such a tick); RefreshStatus arms one idle tick.
//
// Threads: requests and subscriptions come from the stream's writing thread
// (and from inside callbacks); ticks from the ticker. One mutex guards the
// slot, the id counter, the subscribers, the flag and the move; the status is
// changed under the store's mutex in one step; callbacks run on a snapshot
// of the subscribers with no lock held, each re-checked before its call.
// The stores and the tick source are the controller's and outlive the
// engine; the engine must be destroyed before the features it calls back.
class SimulatedMovementManager final : public ISimulatedMovementManager,
                                 public IEndOfMoveMessages,
                                 public ISimulatedStatusRefresh,
                                 private ISimulatedTickTarget {
public:
    static constexpr double TravelMarginPercentage = 0.5;
    static constexpr double CurrentScale = 40.0;
    static constexpr std::int16_t VelocityScale = 32767;
    static constexpr double AccelerationFactor = 261.417;
    static constexpr double VelocityFactor = 766618.108;
    static constexpr double PositionFactor = 34554.9621;
    static constexpr double TickSeconds = 0.1;

    // Reads the maximum position once (the travel limits are fixed for the
    // engine's life) and starts ticking, last.
    SimulatedMovementManager(IMovementStatusStore& status, IVelocityParamsReadOnlyStore& velocity,
                             IActuatorInfoReadOnlyStore& actuator, ISimulatedTickSource& ticks);
    // Stops the ticks first.
    ~SimulatedMovementManager() override;

    SimulatedMovementManager(const SimulatedMovementManager&) = delete;
    SimulatedMovementManager& operator=(const SimulatedMovementManager&) = delete;

    // Accepts every request, whatever the channel's enable state.
    std::int64_t RequestMove(const SimulatedMovementType& kind, std::int32_t value,
                             ISimulatedMoveEnded* subscriber) override;
    void SubscribeToSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) override;
    void UnsubscribeFromSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) override;

    void ResumeEndOfMoveMessages() override;
    void SuspendEndOfMoveMessages() override;

    void RefreshStatus() override;

    std::int32_t GetUpperTravelLimit() const { return upperLimit_; }
    std::int32_t GetLowerTravelLimit() const { return lowerLimit_; }

private:
    enum class Report { None, Completed, Stopped };

    bool Tick() override;

    std::int64_t QueueLocked(SimulatedMovementType kind, std::int32_t value, ISimulatedMoveEnded* subscriber);
    std::int32_t EvaluateTargetPosition(const SimulatedMovementRequest& request, std::int32_t position);
    void SimulateIntervalMovement(ZORV_UniversalStatus& status, const ZORV_VelocityParams& velocity);
    void UpdateMovingStatus(ZORV_UniversalStatus& status) const;
    bool IsSubscribed(ISimulatedMoveEnded* subscriber) const;
    void Wake();

    IMovementStatusStore& status_;
    IVelocityParamsReadOnlyStore& velocity_;
    IActuatorInfoReadOnlyStore& actuator_;

    const std::int32_t maxPosition_;
    const std::int32_t minPosition_ = 0;
    const std::int32_t upperLimit_;
    const std::int32_t lowerLimit_;

    mutable std::mutex mutex_;
    std::optional<SimulatedMovementRequest> pending_;
    SimulatedMovementType kind_ = SimulatedMovementType::Stop;
    std::int32_t target_ = 0;
    std::int64_t currentMoveId_ = 0;
    std::int64_t moveIdCounter_ = 0;
    bool endOfMoveMessages_ = true;
    double currentVelocity_ = 0.0;
    std::uint32_t tickCount_ = 0;
    std::vector<ISimulatedMoveEnded*> subscribers_;
    // Every subscriber has had a Stopped for the current idle state.
    bool idleReported_ = false;

    // Last: made after everything a tick touches, destroyed first.
    std::unique_ptr<ISimulatedTicker> ticker_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
