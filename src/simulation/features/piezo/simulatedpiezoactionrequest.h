#pragma once

#include <cstdint>

#include "simulation/features/piezo/simulatedpiezoactiontype.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// A request waiting for the engine's next tick: a zero (value 0) or a move
// to a target output (a signed 16-bit value).
struct SimulatedPiezoActionRequest {
    SimulatedPiezoActionType type = SimulatedPiezoActionType::None;
    std::int32_t value = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
