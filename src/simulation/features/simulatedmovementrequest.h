#pragma once

#include <cstdint>

#include "simulation/features/simulatedmovementtype.h"

namespace Corvelin::MotionControl::Simulation::Features {

// One request waiting for an engine's next tick.
struct SimulatedMovementRequest {
    SimulatedMovementType kind = SimulatedMovementType::Stop;
    std::int32_t value = 0;
    std::int64_t moveId = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
