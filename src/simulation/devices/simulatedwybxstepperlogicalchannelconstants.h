#pragma once

#include <cstdint>
#include <string_view>

// The named values of a stepper channel of the simulated universal motor
// controller as its firmware has them. What both channel kinds share is not
// repeated here: the trigger defaults, the knob's divisors and the fixed
// profile mode are in SimulatedBrushlessChannelRecords, the hardware type,
// firmware version, channel count and channel byte in the brushless
// channel's constants (SimulatedWybXBrushlessLogicalChannelConstants); its model is the main unit's; its device type and
// description are the host's
// (Devices::Products::WybXStepperLogicalChannelConstants).
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXStepperLogicalChannelConstants {

inline constexpr std::int32_t DefaultAbsolutePosition_FromFirmware = 300;
inline constexpr std::int32_t DefaultRelativePosition_FromFirmware = 5000;
inline constexpr std::int32_t Position_FromFirmware = 2000;
inline constexpr std::int16_t Velocity_FromFirmware = 2000;
// Power OK; not enabled.
inline constexpr std::uint32_t InitialStatusBits = 0x10000000u;
inline constexpr std::uint16_t DefaultPowerParams_RestFactor_FromFirmware = 75;
inline constexpr std::uint16_t DefaultPowerParams_MoveFactor_FromFirmware = 100;
inline constexpr std::uint8_t IoPositionTriggerEnableState_FromFirmware = 2;
// A stored encoder count reads back times both (about 284.44).
inline constexpr double EncoderCounterConversionFactor_FromFirmware = 0.138889108;
inline constexpr double EncoderMicrostepsPerFullStep_FromFirmware = 2048.0;
// The knob's own acceleration and velocity, whatever the actuator.
inline constexpr std::int32_t LcdMoveAcceleration_FromFirmware = 90120;
inline constexpr std::int32_t LcdMoveMaxVelocity_FromFirmware = 439746560;
// Open loop; the rest of the record 0.
inline constexpr std::uint16_t StepperLoopMode_FromFirmware = 1;

inline constexpr std::string_view HarwareInfo_NotesFromFirmware = "WybX Stepper Motor Channel";

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXStepperLogicalChannelConstants
