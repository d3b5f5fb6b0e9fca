#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "simulation/features/isimulatedmovementmanager.h"
#include "simulation/features/isimulatedsolenoidstores.h"
#include "simulation/features/simulatedmoveendedsubscribers.h"
#include "simulation/isimulatedticker.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/isimulatedticktarget.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The engine of a simulated solenoid controller: each tick (0.1 s of
// simulated time) switches the output bit (0x1 of the status bits) by the
// operating mode, the commanded state and the cycle parameters. Manual: on
// while the state is On. Single: on until the on time has passed, then the
// cycle ends. Repeated cycling (mode 3): on for the on time, off for the off
// time, the number of cycles (0 for ever), then the cycle ends. Trigger (or
// any other mode): off. A change of mode ends the cycle as well, whatever
// the state. Ending a cycle turns the state Off, resets the counters and
// tells the subscribers MoveCompleted with the latest request id.
//
// A state set arrives as RequestMove (its id is the next count, the first is
// 1), a mode set through this engine's own operating-mode store, which
// passes it on to the controller's store; both wake the ticker. The engine
// ticks while the state is On and sleeps once it is Off and the output is
// written, so an idle controller costs no thread. It starts from the stored
// mode (a fresh engine ends nothing) and with one tick to bring the output
// bit in line with the stored state.
//
// Threads: sets and subscriptions come from the stream's writing thread
// (and from inside callbacks), ticks from the ticker. One mutex guards the
// counters and the last seen mode; the subscribers have their own lock and
// are told over a snapshot with no lock held. The stores and the tick source
// are the controller's and outlive the engine; the engine must be destroyed
// (its ticker stopped) before any subscriber goes.
class SimulatedSolenoidStatusManager final : public ISimulatedMovementManager,
                                             public ISimulatedSolenoidOperatingModeStore,
                                             private ISimulatedTickTarget {
public:
    static constexpr float TickMilliseconds = 100.0F;

    SimulatedSolenoidStatusManager(ISimulatedSolenoidStatusStore& status,
                                   ISimulatedSolenoidCycleParamsReadOnlyStore& cycle,
                                   ISimulatedSolenoidOperatingModeStore& mode, ISimulatedSolenoidStateStore& state,
                                   ISimulatedTickSource& ticks);
    // Stops the ticks first.
    ~SimulatedSolenoidStatusManager() override;

    SimulatedSolenoidStatusManager(const SimulatedSolenoidStatusManager&) = delete;
    SimulatedSolenoidStatusManager& operator=(const SimulatedSolenoidStatusManager&) = delete;

    // Kind and value are not used: every request is a state set.
    std::int64_t RequestMove(const SimulatedMovementType& kind, std::int32_t value,
                             ISimulatedMoveEnded* subscriber) override;
    void SubscribeToSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) override;
    void UnsubscribeFromSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) override;

    // The controller's operating mode; a set stores it and wakes the engine.
    ZORV_SolenoidOperatingMode GetSolenoidOperatingMode() override { return mode_.GetSolenoidOperatingMode(); }
    void SetSolenoidOperatingMode(const ZORV_SolenoidOperatingMode& mode) override;

private:
    bool Tick() override;
    void Wake();

    ISimulatedSolenoidStatusStore& status_;
    ISimulatedSolenoidCycleParamsReadOnlyStore& cycle_;
    ISimulatedSolenoidOperatingModeStore& mode_;
    ISimulatedSolenoidStateStore& state_;

    std::mutex mutex_;
    std::int64_t requestCounter_ = 0;
    // Milliseconds into the cycle, counted in whole ticks.
    float elapsed_ = 0.0F;
    std::uint32_t completedCycles_ = 0;
    ZORV_SolenoidOperatingMode lastMode_;
    SimulatedMoveEndedSubscribers subscribers_;

    // Last: made when everything it may tick exists, stopped first.
    std::unique_ptr<ISimulatedTicker> ticker_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
