#pragma once

#include <cstdint>

#include "protocol/igetremotechannel.h"
#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/piezo/irequestsetpositioncontrolmode.h"
#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/features/piezoinertialmotor/simulatedinertialstatusmanager.h"
#include "simulation/iactuatorinforeadonlystore.h"
#include "simulation/imovesyncarraystore.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/isimulatedticksource.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

// The engine of one channel of a simulated inertial stage controller: the
// shared inertial engine with the stage channel's rules. Every request is
// taken (jog by a signed step from the current position, absolute, home,
// pulse-parameter acquisition, and the synchronised move of the unit's
// time-position table).
//
// The position control mode (1 open loop, 2 closed loop, 3 and 4 their
// smooth forms) picks the travel and the rates: closed loop (2, 4) takes the
// stage axis's minimum and maximum position and the closed-loop maximum
// velocity and acceleration; open loop +/-1,000,000,000 and the jog
// parameters' open-loop ones. The bounds widen the travel by 0.5 % of its
// upper end plus 1 on both sides; a rotary stage takes targets modulo its
// upper limit instead (clamped as linear when that limit is 0).
//
// A synchronised move plays this channel's column of the table (chosen by
// the channel bit among the table's channel mask), row by row at 102.4 us
// per interval count, with the synchronised-move parameters' start row, end
// row and repeat count; a channel outside the mask, an empty table, or rows
// outside the table end it at once on target 0 (or the last row). It stays
// current after playing out, completing on every tick, until the next
// request.
//
// A position-control-mode request writes the mode to the mode store and
// shows closed loop as status bit 0x800, in one step under the status
// store's lock; it applies from the next request.
//
// channel (the unit's channel bit, null for a single-channel unit), array
// and syncParams (null where the unit has no synchronised moves) may be
// null. Threads, ownership and lifetimes as SimulatedInertialStatusManager;
// RequestSetPositionControlMode on the stream's writing thread.
class SimulatedPiezoInertialStatusManager final : public SimulatedInertialStatusManager,
                                                  public Piezo::IRequestSetPositionControlMode {
public:
    static constexpr std::int32_t OpenLoopUpperLimit = 1000000000;
    static constexpr std::int32_t OpenLoopLowerLimit = -1000000000;
    static constexpr double LimitMarginPercentage = 0.5;
    // One count of a synchronised row's interval word.
    static constexpr double SyncIntervalSeconds = 0.0001024;
    static constexpr std::uint32_t ClosedLoopPositionControl = 0x800;

    struct Stores {
        IPiezoInertialMotorStatusStore& status;
        IActuatorInfoReadOnlyStore& actuator;
        MotionControl::Devices::IGetRemoteChannel* channel = nullptr;
        IMoveSyncArrayReadOnlyStore* array = nullptr;
        IMoveSyncParamsReadOnlyStore* syncParams = nullptr;
        IPiezoInertialMotorClosedLoopParamsReadOnlyStore& closedLoop;
        IPiezoInertialMotorJogParamsReadOnlyStore& jog;
        ISimulatedStageAxisParamsReadOnlyStore& stageAxis;
        Piezo::ISimulatedPositionControlModeStore& positionControlMode;
    };

    SimulatedPiezoInertialStatusManager(const Stores& stores, ISimulatedTickSource& ticks);
    // Stops the ticks before this part goes.
    ~SimulatedPiezoInertialStatusManager() override { StopTicks(); }

    SimulatedPiezoInertialStatusManager(const SimulatedPiezoInertialStatusManager&) = delete;
    SimulatedPiezoInertialStatusManager& operator=(const SimulatedPiezoInertialStatusManager&) = delete;

    void RequestSetPositionControlMode(const ZORV_PZ_PositionControlMode& mode) override;

    static bool IsClosedLoop(ZORV_PZ_PositionControlMode mode) { return mode == 2 || mode == 4; }

private:
    Piezo::ISimulatedPositionControlModeStore& positionControlMode_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
