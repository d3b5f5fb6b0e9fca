#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The named values of the simulated compact DC servo controller: its
// starting parameter records, status and hardware information, as its
// firmware has them.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedDadazAConstants {

// The panel and trigger records are the compact housing's
// (SimulatedTesselHousingRecords).

inline constexpr std::int32_t DefaultAbsolutePosition_FromFirmware = 0;
inline constexpr std::int32_t DefaultRelativePosition_FromFirmware = 0;
inline constexpr std::int32_t InitialPosition_FromFirmware = 0;
inline constexpr std::int16_t InitialMotorCurrent_FromFirmware = 0;
inline constexpr std::int16_t InitialVelocity_FromFirmware = 0;
// Enabled, power OK, digital inputs 2 and 1, connected.
inline constexpr std::uint32_t InitialStatusBits = 0x90300100u;

inline constexpr std::string_view HarwareInfo_NotesFromFirmware = "DADAZA DC Servo Drive";
inline constexpr std::uint16_t HardwareType = 16;
inline constexpr std::uint8_t FirmwareMajor = 2;
inline constexpr std::uint8_t FirmwareInterim = 2;
inline constexpr std::uint8_t FirmwareMinor = 10;
inline constexpr std::uint16_t NumberOfChannels = 1;
// A jog record's minimum velocity, whatever the host sets.
inline constexpr std::uint32_t JogMinVelocity_FromFirmware = 0;

// The part number, device type, description, display-board version and
// where the stage id sits are the host's (Devices::Products::DadazAConstants).
inline constexpr std::byte Address{0x50};
inline constexpr std::byte Channel{0x01};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedDadazAConstants
