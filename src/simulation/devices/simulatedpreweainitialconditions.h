#pragma once

#include <cstdint>

#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The start values of one simulated compact piezo controller with
// strain-gauge reader, as the public records themselves, made from its
// serial number and the product's constants. Immutable once built: the state
// store copies every record once and keeps no reference, so nothing the store
// changes reaches them. Any thread; construction cannot fail. The channel
// enable state has no record: it is bit 31 of the status bits (clear, so a
// fresh unit is disabled).
struct SimulatedPreweAInitialConditions {
    explicit SimulatedPreweAInitialConditions(std::uint32_t serialNumber);

    const ZORV_DigitalOutput digitalOutputs;
    const ZORV_HardwareInfo hardwareInfo;
    const ZORV_PZ_PrewenIoSettingsParams ioSettings;
    const ZORV_TesselMmiLockState mmiLockState;
    const ZORV_PZ_PrewenMmiParams mmiParams;
    const ZORV_PZ_PrewenIoTriggerParams ioTriggerParams;
    const ZORV_PZ_OutputVoltageControlSourceParams outputVoltageControlSource;
    const ZORV_PZ_OutputWaveformParams outputWaveformParams;
    const ZORV_PZ_Status piezoStatus;
    const ZORV_PZ_PositionControlMode positionControlMode;
    const ZORV_PZ_PositionLoopParams positionLoopParams;
    const std::uint16_t maxTravel;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
