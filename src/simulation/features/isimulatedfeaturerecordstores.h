/*
 * Declares, through one macro, the state-store interfaces for feature settings that consist of a
 * single record. Each use names the interface stem, the value and the record type, so another such
 * setting needs just one more line. Settings kept per scenario, port or monitor do not fit this
 * form and have handwritten interfaces.
 */
#pragma once

#include <cstdint>

#include "zorv_qv_native.h"
#include "simulation/simulatedrecordstore.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The plain one-value stores that the simulated features name in this
// namespace (see simulatedrecordstore.h for their contract).
ZORV_SIMULATED_RECORD_STORE(SimulatedAvModes, AvModes, ZORV_AvMode);
ZORV_SIMULATED_RECORD_STORE(SimulatedIoTriggerParams, IoTriggerParams, ZORV_IoTriggerParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedJoystickParams, JoystickParams, ZORV_JoystickParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedLcdDisplayParams, LcdDisplayParams, ZORV_LcdDisplayParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedLcdMoveParams, LcdMoveParams, ZORV_LcdMoveParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedMotorOutputParams, MotorOutputParams, ZORV_MotorOutputParams);
// The stem and the value name differ here by more than the Simulated prefix: the interface carries
// Io, the value name does not.
ZORV_SIMULATED_RECORD_STORE(SimulatedIoPositionTriggerEnableState, PositionTriggerEnableState,
                            ZORV_IoPositionTriggerEnableState);
ZORV_SIMULATED_RECORD_STORE(SimulatedProfileModeParams, ProfileModeParams, ZORV_ProfileModeParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedStageAxisParams, StageAxisParams, ZORV_StageAxisParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedStepperLoopParams, StepperLoopParams, ZORV_StepperLoopParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedTrackSettleParams, TrackSettleParams, ZORV_TrackSettleParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedPowerOptions, PowerOptions, ZORV_PowerOptions);

}  // namespace Corvelin::MotionControl::Simulation::Features
