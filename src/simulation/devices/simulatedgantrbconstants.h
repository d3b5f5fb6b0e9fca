#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The named values of the simulated compact stepper controller that are its
// own: status, power, encoder and hardware information as its firmware has
// them. The panel and trigger records are the compact housing's
// (SimulatedTesselHousingRecords); the part number, description, hardware
// version and stage-id position are the host's
// (Devices::Products::GantrBConstants).
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedGantrBConstants {

inline constexpr std::int32_t DefaultAbsolutePosition_FromFirmware = 0;
inline constexpr std::int32_t DefaultRelativePosition_FromFirmware = 0;
inline constexpr std::int32_t InitialPosition_FromFirmware = 0;
// Enabled, digital inputs 1 and 2 high.
inline constexpr std::uint32_t InitialStatusBits = 0x80300000u;
// What a stepper does not have: written statuses lose it.
inline constexpr std::uint32_t SettledBit = 0x00002000u;

inline constexpr std::uint16_t DefaultPowerParams_RestFactor_FromFirmware = 75;
inline constexpr std::uint16_t DefaultPowerParams_MoveFactor_FromFirmware = 100;
inline constexpr std::uint8_t DefaultTesselMmiLockState = 2;  // unlocked

// The encoder counter reads back as the stored count times these two.
inline constexpr double EncoderMicrostepsPerFullStep_FromFirmware = 2048.0;
inline constexpr double EncoderCounterConversionFactor_FromFirmware = 0.138889108;

inline constexpr std::string_view HarwareInfo_NotesFromFirmware = "Tessel Stepper Motor Controller";
inline constexpr std::uint16_t HardwareType = 0;
inline constexpr std::uint8_t FirmwareMajor = 2;
inline constexpr std::uint8_t FirmwareInterim = 0;
inline constexpr std::uint8_t FirmwareMinor = 8;
inline constexpr std::uint16_t NumberOfChannels = 1;

inline constexpr std::byte Address{0x50};
inline constexpr std::byte Channel{0x01};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedGantrBConstants
