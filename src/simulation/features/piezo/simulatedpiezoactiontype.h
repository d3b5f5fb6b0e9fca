#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// What a simulated piezo channel's engine is doing, or was asked to do.
enum class SimulatedPiezoActionType : std::uint16_t {
    None = 0,
    Zero = 1,
    MoveToTarget = 2,
    ChangePositionControlMode = 3,
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
