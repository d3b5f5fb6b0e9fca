#pragma once

#include <mutex>
#include <utility>

#include "zorv_qv_native_piezo.h"
#include "simulation/simulatedrecordstore.h"
#include "simulation/simulatedstorecell.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// The values of one simulated piezo channel the engine works on, one store
// each (contract in simulatedrecordstore.h): the 8-byte status (output
// voltage, position, status bits) and the position control mode (1 open
// loop, 2 closed loop, 3 open loop smooth, 4 closed loop smooth).
ZORV_SIMULATED_RECORD_STORE(SimulatedPiezoStatus, PiezoStatus, ZORV_PZ_Status);
ZORV_SIMULATED_RECORD_STORE(SimulatedPositionControlMode, PositionControlMode, ZORV_PZ_PositionControlMode);

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
