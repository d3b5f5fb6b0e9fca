#pragma once

#include <cstdint>

#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/features/piezoinertialmotor/simulatedinertialstatusmanager.h"
#include "simulation/isimulatedticksource.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

// The engine of one channel of a simulated compact inertial motor
// controller: the shared inertial engine with the compact channel's rules.
// Positions and rates are motor steps; moves take the drive-operations rates,
// a jog the jog parameters' (forward or reverse step size from the current
// position). Targets are held within +/-1,000,000,000 plus a margin of 0.5 %
// of the upper limit plus 1 (+/-1,005,000,001). While the controller's
// channel-enable mode is None (0) every request is refused (id 0); any other
// mode enables every channel. A synchronised request is refused too: these
// controllers keep no time-position arrays.
//
// channelEnable may be null (the channel is then always enabled). Threads,
// ownership and lifetimes as SimulatedInertialStatusManager.
class SimulatedTesselStatusManager final : public SimulatedInertialStatusManager {
public:
    static constexpr std::int32_t UpperLimit = 1000000000;
    static constexpr std::int32_t LowerLimit = -1000000000;
    static constexpr double LimitMarginPercentage = 0.5;

    SimulatedTesselStatusManager(IPiezoInertialMotorStatusStore& status, ISimulatedTesselJogParamsReadOnlyStore& jog,
                                 ISimulatedDriveOperationsParamsReadOnlyStore& drive,
                                 ISimulatedTesselChannelEnableReadOnlyStore* channelEnable,
                                 ISimulatedTickSource& ticks);
    // Stops the ticks before this part goes.
    ~SimulatedTesselStatusManager() override { StopTicks(); }

    SimulatedTesselStatusManager(const SimulatedTesselStatusManager&) = delete;
    SimulatedTesselStatusManager& operator=(const SimulatedTesselStatusManager&) = delete;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
