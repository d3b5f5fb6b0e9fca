/*
 * Declares store interfaces by macro, one invocation for each kind of value. A feature takes such
 * an interface by reference and reads or replaces the value whole through its Get and Set calls.
 * The macro's first two arguments are the same in every use here; the third is the type stored.
 */
#pragma once

#include <cstdint>

#include "zorv_qv_native.h"
#include "simulation/simulatedrecordstore.h"

namespace Corvelin::MotionControl::Simulation {

// The plain one-value stores of the simulated motor controllers (see
// simulatedrecordstore.h for their contract).
ZORV_SIMULATED_RECORD_STORE(HomeParams, HomeParams, ZORV_HomeParams);
ZORV_SIMULATED_RECORD_STORE(JogParams, JogParams, ZORV_JogParams);
ZORV_SIMULATED_RECORD_STORE(GeneralMoveParams, GeneralMoveParams, ZORV_GeneralMoveParams);
ZORV_SIMULATED_RECORD_STORE(DcPidParams, DcPidParams, ZORV_DcPidParams);
ZORV_SIMULATED_RECORD_STORE(ButtonParams, ButtonParams, ZORV_ButtonParams);
ZORV_SIMULATED_RECORD_STORE(BowIndex, BowIndex, ZORV_BowIndex);
// A plain 32-bit integer rather than a record; the position inside the status has its own
// interface, IPositionCounterStore.
ZORV_SIMULATED_RECORD_STORE(EncoderCounter, EncoderCounter, std::int32_t);
// The type does not follow from the store's name here or in the next line, so it has to be spelled
// out.
ZORV_SIMULATED_RECORD_STORE(ChannelEnableState, ChannelEnableState, ZORV_EnableState);
ZORV_SIMULATED_RECORD_STORE(DigitalOutputs, DigitalOutputs, ZORV_DigitalOutput);
ZORV_SIMULATED_RECORD_STORE(TesselIoTriggerParams, TesselIoTriggerParams, ZORV_TesselIoTriggerParams);
ZORV_SIMULATED_RECORD_STORE(TesselMmiLockState, TesselMmiLockState, ZORV_TesselMmiLockState);
ZORV_SIMULATED_RECORD_STORE(TesselMmiParams, TesselMmiParams, ZORV_TesselMmiParams);
ZORV_SIMULATED_RECORD_STORE(TesselPositionTriggerParams, TesselPositionTriggerParams,
                            ZORV_TesselPositionTriggerParams);
ZORV_SIMULATED_RECORD_STORE(MoveAbsoluteParams, MoveAbsoluteParams, ZORV_MoveAbsoluteParams);
ZORV_SIMULATED_RECORD_STORE(MoveRelativeParams, MoveRelativeParams, ZORV_MoveRelativeParams);
ZORV_SIMULATED_RECORD_STORE(LimitSwitchParams, LimitSwitchParams, ZORV_LimitSwitchParams);
// Yields IVelocityParamsStore with GetVelocityParams and SetVelocityParams, the names the velocity
// feature uses, so renaming the arguments breaks that feature's build.
ZORV_SIMULATED_RECORD_STORE(VelocityParams, VelocityParams, ZORV_VelocityParams);
ZORV_SIMULATED_RECORD_STORE(PotentiometerParams, PotentiometerParams, ZORV_PotentiometerParams);
ZORV_SIMULATED_RECORD_STORE(PowerParams, PowerParams, ZORV_PowerParams);
ZORV_SIMULATED_RECORD_STORE(MoveSyncParams, MoveSyncParams, ZORV_MoveSyncParams);
ZORV_SIMULATED_RECORD_STORE(MoveSyncStartParams, MoveSyncStartParams, ZORV_MoveSyncStartParams);

}  // namespace Corvelin::MotionControl::Simulation
