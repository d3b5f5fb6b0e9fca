#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "productidentity/yarrixlogicalchannelconstants.h"

// The named values a simulated benchtop piezo channel (a rack's bay, or the
// single-channel unit) starts from, as its firmware has them. Constant
// data; any thread.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedYarriXLogicalChannelConstants {

// Tenths of a volt: 100 V.
inline constexpr std::uint16_t DefaultMaxOutputVoltage_FromFirmware = 1000;
inline constexpr std::uint16_t DefaultMaxOutputVoltageLimit_FromFirmware = 8;
inline constexpr std::uint16_t DefaultMaxTravel_FromFirmware = 75;
inline constexpr std::uint16_t DefaultPositionLoopProportional_FromFirmware = 100;
inline constexpr std::uint16_t DefaultPositionLoopIntegral_FromFirmware = 0;
inline constexpr std::uint16_t DefaultSlewRate_FromFirmware = 200;
// The knob bit of the source mask plus the external signal.
inline constexpr std::uint16_t DefaultOutputVoltageControlSource_FromFirmware =
    static_cast<std::uint16_t>(MotionControl::Devices::Products::YarriXLogicalChannelConstants::NonStandardKnobBitMask + 1);
// Open loop.
inline constexpr std::uint8_t DefaultPositionControlMode = 1;
// Enabled, active, position under travel; not zeroed, no actuator sensed.
inline constexpr std::uint32_t InitialStatusBits = 0xA0001000u;

inline constexpr std::string_view HardwareInfo_Notes_FromFirmware = "QEL High Voltage Amplifier";
inline constexpr std::string_view HardwareInfo_PartNumber_FromFirmware = "JORMEA";
inline constexpr std::uint16_t HardwareType = 18;
inline constexpr std::uint16_t NumberOfChannels = 1;
inline constexpr std::byte Channel{1};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedYarriXLogicalChannelConstants
