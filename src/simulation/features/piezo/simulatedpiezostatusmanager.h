#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "simulation/features/piezo/isimulatedpiezoactionrequest.h"
#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/features/piezo/simulatedpiezoactionrequest.h"
#include "simulation/isimulatedticker.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/isimulatedticktarget.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// The engine of one simulated piezo channel. Each tick (0.1 s of simulated
// time) it moves the channel's output toward its target by at most a fixed
// step (full scale in a quarter second), or counts a zeroing through its ten
// ticks, and writes output, position and the Zeroing/Zeroed bits into the
// channel's status store. Output voltage and position are one value here:
// a target of either moves both fields. Targets below the lowest output the
// amplifier reaches are raised to it.
//
// Requests are taken only by a ready channel (enabled and idle), except that
// a move is also taken in the loop it belongs to (a position in closed loop,
// a voltage in open loop) and then replaces the running action at the next
// tick. A mode change is applied at once on the requesting thread. An action
// that runs past two minutes ends with no further effect.
//
// Threads: requests on the thread that delivers host packets, ticks on the
// ticker's. One mutex covers each request and each tick whole (the pending
// slot, the action, the output, the mode and the store's read, change and
// write), so no status update overwrites another. The engine ticks only
// while a request waits or an action runs. The stores and the tick source
// are the controller's and outlive the engine.
class SimulatedPiezoStatusManager final : public ISimulatedPiezoActionRequest, private ISimulatedTickTarget {
public:
    static constexpr std::int64_t TickMilliseconds = 100;
    static constexpr std::int16_t FullScaleOutput = 32767;
    static constexpr std::int16_t FullScaleSlewMilliseconds = 250;
    static constexpr std::uint16_t Step =
        static_cast<std::uint16_t>(FullScaleOutput / (FullScaleSlewMilliseconds / TickMilliseconds));
    static constexpr std::int16_t MinimumAchievableOutput = -4206;
    static constexpr std::int64_t ZeroingMilliseconds = 1000;
    static constexpr std::int64_t ActionTimeoutMilliseconds = 120000;

    SimulatedPiezoStatusManager(ISimulatedPiezoStatusStore& status, ISimulatedPositionControlModeStore& mode,
                                ISimulatedTickSource& ticks);
    // Stops the ticks first; the store keeps the last status written.
    ~SimulatedPiezoStatusManager() override;

    SimulatedPiezoStatusManager(const SimulatedPiezoStatusManager&) = delete;
    SimulatedPiezoStatusManager& operator=(const SimulatedPiezoStatusManager&) = delete;

    void RequestSetPositionControlMode(const ZORV_PZ_PositionControlMode& mode) override;
    void SetOutputVoltage(std::int16_t voltage) override;
    void SetTargetPosition(std::int16_t position) override;
    void SetZero() override;

private:
    bool Tick() override;

    // Called with mutex_ held.
    bool IsChannelEnabled(const ZORV_PZ_Status& status) const;
    bool IsClosedLoop(const ZORV_PZ_Status& status) const;
    bool IsReadyForNewAction(const ZORV_PZ_Status& status) const;
    void Queue(SimulatedPiezoActionType type, std::int32_t value);
    void UpdateStatusStore(SimulatedPiezoActionType action, bool done);

    ISimulatedPiezoStatusStore& status_;
    ISimulatedPositionControlModeStore& mode_;

    std::mutex mutex_;
    std::uint32_t tickCount_ = 0;
    std::optional<SimulatedPiezoActionRequest> pending_;
    SimulatedPiezoActionType current_ = SimulatedPiezoActionType::None;
    std::int16_t target_ = 0;
    std::int16_t output_ = 0;
    ZORV_PZ_PositionControlMode positionControlMode_ = 0;

    // Last: made when everything it may tick exists, stopped first.
    std::unique_ptr<ISimulatedTicker> ticker_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
