#pragma once

#include <mutex>
#include <utility>

#include "zorv_qv_native_drive.h"
#include "simulation/simulatedrecordstore.h"
#include "simulation/simulatedstorecell.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The values of a simulated solenoid controller, one store each (contract in
// simulatedrecordstore.h): the cycle times and count, the interlock, the
// operating mode, the commanded state (1 on, 2 off) and the 12-byte status,
// whose bit 0x1 is the solenoid output.
ZORV_SIMULATED_RECORD_STORE(SimulatedSolenoidCycleParams, SolenoidCycleParams, ZORV_SolenoidCycleParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedSolenoidInterlockMode, SolenoidInterlockMode, ZORV_SolenoidInterlockMode);
ZORV_SIMULATED_RECORD_STORE(SimulatedSolenoidOperatingMode, SolenoidOperatingMode, ZORV_SolenoidOperatingMode);
ZORV_SIMULATED_RECORD_STORE(SimulatedSolenoidState, SolenoidState, ZORV_SolenoidState);
ZORV_SIMULATED_RECORD_STORE(SimulatedSolenoidStatus, SolenoidStatus, ZORV_SolenoidStatus);

}  // namespace Corvelin::MotionControl::Simulation::Features
