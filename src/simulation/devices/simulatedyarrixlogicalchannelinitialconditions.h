#pragma once

#include <cstdint>

#include "zorv_qv_native_base.h"
#include "zorv_qv_native_piezo.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// What a simulated benchtop piezo channel starts from: the firmware's
// defaults and the channel's hardware information, for one serial number.
// The channel enable state is no value of its own but the status record's
// enabled bit. The single-channel unit starts from the same values. A
// value; any thread; cannot fail.
struct SimulatedYarriXLogicalChannelInitialConditions {
    static SimulatedYarriXLogicalChannelInitialConditions For(std::uint32_t serialNumber);

    ZORV_HardwareInfo hardwareInfo;
    ZORV_PZ_MaxOutputVoltageParams maxOutputVoltage;
    std::uint16_t maxTravel = 0;
    ZORV_PZ_OutputVoltageControlSourceParams controlSource;
    ZORV_PZ_PositionLoopParams positionLoop;
    ZORV_PZ_SlewRateParams slewRates;
    ZORV_PZ_PositionControlMode positionControlMode = 0;
    ZORV_PZ_Status status;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
