#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The named values of a bay of the simulated benchtop brushless rack as its
// firmware has them. Its model is the rack's (SimulatedWendrXConstants, by
// the shared variant); its device type and description are the host's
// (Devices::Products::WendrXLogicalChannelConstants); the trigger and panel
// values are every brushless channel's (SimulatedBrushlessChannelRecords).
// The stage family's values of the same name are
// ConnectedProducts::SimulatedWendrXLogicalChannelStages'.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWendrXLogicalChannelConstants {

inline constexpr std::int32_t DefaultAbsolutePosition_FromFirmware = 0;
inline constexpr std::int32_t DefaultRelativePosition_FromFirmware = 0;
inline constexpr std::int32_t Position_FromFirmware = 0;
inline constexpr std::int16_t Velocity_FromFirmware = 0;
// Power OK; not enabled.
inline constexpr std::uint32_t InitialStatusBits = 0x10000000u;
inline constexpr std::uint8_t IoPositionTriggerEnableState_FromFirmware = 2;
// What the firmware forces in the records the host writes.
inline constexpr std::uint16_t HomeLimitSwitch_FromFirmware = 1;
inline constexpr std::int32_t HomeOffset_FromFirmware = 0;
inline constexpr std::uint32_t JogMinVelocity_FromFirmware = 0;
inline constexpr std::uint16_t MotorOutputParams_MotorBias_FromFirmware = 0;

inline constexpr std::string_view HarwareInfo_NotesFromFirmware = "WENDRX Motor Channel";
inline constexpr std::uint16_t HardwareType = 16;
inline constexpr std::uint8_t FirmwareMajor = 1;
inline constexpr std::uint8_t FirmwareInterim = 1;
inline constexpr std::uint8_t FirmwareMinor = 12;
inline constexpr std::uint16_t HardwareVersion = 1;
inline constexpr std::uint16_t NumberOfChannels = 1;

inline constexpr std::byte Channel{0x01};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWendrXLogicalChannelConstants
