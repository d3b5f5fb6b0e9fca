#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The named values of the simulated compact brushless controller that are
// its own: status and hardware information as its firmware has them. The
// panel and trigger records are the compact housing's
// (SimulatedTesselHousingRecords); the part number, device type,
// description and hardware version are the host's
// (Devices::Products::FeltrAConstants).
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedFeltrAConstants {

inline constexpr std::int32_t DefaultAbsolutePosition_FromFirmware = 0;
inline constexpr std::int32_t DefaultRelativePosition_FromFirmware = 0;
inline constexpr std::int32_t InitialPosition_FromFirmware = 0;
inline constexpr std::int16_t InitialVelocity_FromFirmware = 0;
// Power OK and digital input 1; not enabled, not connected.
inline constexpr std::uint32_t InitialStatusBits = 0x10100000u;

inline constexpr std::string_view HarwareInfo_NotesFromFirmware = "FELTRA Motor Driver";
inline constexpr std::uint16_t HardwareType = 16;
inline constexpr std::uint8_t FirmwareMajor = 2;
inline constexpr std::uint8_t FirmwareInterim = 0;
inline constexpr std::uint8_t FirmwareMinor = 9;
inline constexpr std::uint16_t NumberOfChannels = 1;

inline constexpr std::byte Address{0x50};
inline constexpr std::byte Channel{0x01};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedFeltrAConstants
