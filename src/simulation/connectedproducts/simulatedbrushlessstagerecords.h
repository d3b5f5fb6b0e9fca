#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_drive.h"
#include "zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The records a simulated brushless stage starts its controller from, the
// same for every brushless family (compact controllers, rack bays and
// universal channels); a family that needs more composes a row of these and
// its own values. `currentLoop` is the stage's first (normal) current-loop
// set, `positionLoop` the record every position-loop scenario starts from.
// Constant data; any thread.
struct SimulatedBrushlessStageRecords {
    ZORV_VelocityParams velocity;
    ZORV_JogParams jog;
    ZORV_HomeParams home;
    ZORV_GeneralMoveParams generalMove;
    ZORV_LimitSwitchParams limitSwitch;
    ZORV_CurrentLoopParams currentLoop;
    ZORV_PositionLoopParams positionLoop;
    ZORV_MotorOutputParams motorOutput;
    ZORV_TrackSettleParams trackSettle;
    ZORV_StageAxisParams stageAxis;
};

// A value in physical units as the 16-bit device value a brushless
// firmware keeps: the quotient by its scale, rounded half away from zero.
constexpr std::uint16_t SimulatedBrushlessDeviceValue(double value, double scale) {
    const double quotient = value / scale;
    return static_cast<std::uint16_t>(quotient < 0 ? quotient - 0.5 : quotient + 0.5);
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
