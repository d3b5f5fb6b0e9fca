#pragma once

#include <cstdint>

#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// What the stages of one group share: every record value as a factor of the
// stage's scales (or fixed), so a group's stages differ only by their own
// constants.
struct SimulatedDadazAStageGroup {
    double velocityMaxVelocityFactor;  // x velocity scale
    double jogAccelerationFactor;      // x acceleration scale
    double jogMaxVelocityFactor;       // x velocity scale
    double jogStepSizeFactor;          // x position scale
    ZORV_HomeDirection homeDirection;
    double homeOffsetFactor;  // x position scale
    double homeVelocityFactor;  // x velocity scale, unless fixed
    bool homeVelocityIsFixed;   // the factor is then the velocity itself
    double backlashFactor;      // x position scale
    ZORV_HardLimitOperatingMode clockwiseHardLimit;
    ZORV_HardLimitOperatingMode counterclockwiseHardLimit;
    std::uint32_t proportional;
    std::uint32_t integral;
    std::uint32_t derivative;
    std::uint32_t integralLimit;
};

// The groups of the compact DC servo stages.
namespace SimulatedDadazAStageGroups {

inline constexpr SimulatedDadazAStageGroup ContinuousRotationQ3{4, 3, 3, 1, 2, 0.2, 2, false, 0.2, 4, 1, 850, 50, 2720, 50};
// Homes with the firmware's own offset (0) and velocity (1), unscaled.
inline constexpr SimulatedDadazAStageGroup ContinuousRotationQ4{4, 3, 3, 1, 2, 0.0, 1.0, true, 0.2, 1, 1, 850, 50, 2720, 50};
inline constexpr SimulatedDadazAStageGroup TranslationQ5{2.8, 1.5, 2.8, 0.5, 2, 1, 1, false, 0.05, 2, 2, 817, 51, 2720, 51};
inline constexpr SimulatedDadazAStageGroup RotationMountQ5{10, 15, 15, 5, 2, 4, 10, false, 1, 4, 1, 850, 150, 2720, 50};
inline constexpr SimulatedDadazAStageGroup ActuatorQ3{0.3, 0.4, 0.3, 0.1, 2, 1, 0.25, false, 0.01, 2, 2, 435, 195, 993, 195};
inline constexpr SimulatedDadazAStageGroup ActuatorQ5{2.8, 2, 2, 0.1, 2, 0.3, 1, false, 0.025, 2, 2, 435, 195, 993, 195};
// The two shorter Q7 actuators take up as much backlash as their home offset.
inline constexpr SimulatedDadazAStageGroup ActuatorQ7Short{2.8, 2, 2, 0.1, 2, 0.3, 1, false, 0.3, 2, 2, 435, 195, 993, 195};
// An unidentified actuator: the Q3 actuators' values, homing forward.
inline constexpr SimulatedDadazAStageGroup Unidentified{0.3, 0.4, 0.3, 0.1, 1, 1, 0.25, false, 0.01, 2, 4, 435, 195, 993, 195};

}  // namespace SimulatedDadazAStageGroups

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
