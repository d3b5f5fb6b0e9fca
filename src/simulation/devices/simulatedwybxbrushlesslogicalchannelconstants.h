#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The named values of a brushless channel of the simulated universal motor
// controller as its firmware has them. Its model is the main unit's
// (SimulatedWybXConstants); its device type and description are the
// host's (Devices::Products::WybXBrushlessLogicalChannelConstants); the
// trigger and panel values are every brushless channel's
// (SimulatedBrushlessChannelRecords).
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXBrushlessLogicalChannelConstants {

inline constexpr std::int32_t DefaultAbsolutePosition_FromFirmware = 0;
inline constexpr std::int32_t DefaultRelativePosition_FromFirmware = 0;
inline constexpr std::int32_t Position_FromFirmware = 0;
inline constexpr std::int16_t Velocity_FromFirmware = 0;
// Power OK; not enabled.
inline constexpr std::uint32_t InitialStatusBits = 0x10000000u;
inline constexpr std::uint8_t IoPositionTriggerEnableState_FromFirmware = 2;

inline constexpr std::string_view HarwareInfo_NotesFromFirmware = "WybXBrushless Motor Channel";
inline constexpr std::uint16_t HardwareType = 16;
inline constexpr std::uint8_t FirmwareMajor = 1;
inline constexpr std::uint8_t FirmwareInterim = 0;
inline constexpr std::uint8_t FirmwareMinor = 1;
inline constexpr std::uint16_t NumberOfChannels = 1;

inline constexpr std::byte Channel{0x01};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXBrushlessLogicalChannelConstants
