#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_io.h"

// The starting records of the compact housing's panel and trigger features,
// as the firmware of every compact controller with that housing has them
// (the simulated compact DC servo and brushless controllers share them).
// Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedTesselHousingRecords {

inline constexpr std::uint16_t DefaultDisplayBrightness_FromFirmware = 60;
inline constexpr std::uint16_t DefaultDisplayBrightnessDimLevel_FromFirmware = 2;
inline constexpr std::chrono::duration<std::int64_t, std::ratio<60>> DefaultDisplayTimeout_FromFirmware{10};

inline constexpr std::uint16_t TesselIoTriggerParams_Trigger1Mode = 1;
inline constexpr std::uint16_t TesselIoTriggerParams_Trigger1Polarity = 1;
inline constexpr std::uint16_t TesselIoTriggerParams_Trigger2Mode = 10;
inline constexpr std::uint16_t TesselIoTriggerParams_Trigger2Polarity = 1;

inline constexpr std::uint32_t TesselPositionTriggerParams_PulseWidth_FromFirmware = 100000;

// The panel record: joystick mode 1 and direction 1 with the stage's
// joystick velocity and acceleration, the display's defaults.
inline ZORV_TesselMmiParams MmiParams(std::uint32_t joystickMaxVelocity, std::uint32_t joystickAcceleration) {
    ZORV_TesselMmiParams params{};
    params.joystickMode = 1;
    params.joystickMaxVelocity = joystickMaxVelocity;
    params.joystickAcceleration = joystickAcceleration;
    params.joystickDirectionSense = 1;
    params.displayBrightness = DefaultDisplayBrightness_FromFirmware;
    params.displayTimeout = static_cast<std::uint16_t>(DefaultDisplayTimeout_FromFirmware.count());
    params.displayDimLevel = DefaultDisplayBrightnessDimLevel_FromFirmware;
    return params;
}

inline ZORV_TesselIoTriggerParams IoTriggerParams() {
    ZORV_TesselIoTriggerParams params{};
    params.trigger1Mode = TesselIoTriggerParams_Trigger1Mode;
    params.trigger1Polarity = TesselIoTriggerParams_Trigger1Polarity;
    params.trigger2Mode = TesselIoTriggerParams_Trigger2Mode;
    params.trigger2Polarity = TesselIoTriggerParams_Trigger2Polarity;
    return params;
}

// Every position and count 0, the pulse width the firmware's.
inline ZORV_TesselPositionTriggerParams PositionTriggerParams() {
    ZORV_TesselPositionTriggerParams params{};
    params.pulseWidth = TesselPositionTriggerParams_PulseWidth_FromFirmware;
    return params;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedTesselHousingRecords
