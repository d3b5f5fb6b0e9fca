/*
 * Holds the compile-time values that a new simulated solenoid controller starts from and reports
 * about itself. The state store copies the starting values into its records at construction, and
 * the device takes its address, channel and part number from here. ChannelEnabledStatusBit differs
 * in also serving as a mask on later reads and writes of the enable state.
 */
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ratio>
#include <string_view>

// The named values of the simulated compact solenoid controller: its
// starting records, status and hardware information, as its firmware has
// them.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedMirreAConstants {

inline constexpr std::uint16_t DefaultDisplayBrightness_FromFirmware = 50;
inline constexpr std::uint16_t DefaultDisplayBrightnessDimLevel_FromFirmware = 3;
// The ratio<60> period makes this a number of minutes: 10, which is 600 seconds. The state store
// keeps the bare count, so another period here would change the stored number.
inline constexpr std::chrono::duration<std::int64_t, std::ratio<60>> DefaultDisplayTimeout_FromFirmware{10};

inline constexpr std::uint8_t SolenoidInterlockMode_FromFirmware = 1;
inline constexpr std::uint8_t SolenoidOperatingMode_FromFirmware = 1;
inline constexpr std::uint8_t SolenoidState = 2;
// Off is declared before on, but the cycle record is filled as on, off, cycles. The two values are
// equal, so a swap would not show.
inline constexpr std::uint16_t SolenoidOffTimer_FromFirmware = 2000;
inline constexpr std::uint16_t SolenoidOnTimer_FromFirmware = 2000;
inline constexpr std::uint16_t SolenoidCycles_FromFirmware = 5;

inline constexpr std::uint16_t TesselIoTriggerParams_Trigger1Mode = 1;
inline constexpr std::uint16_t TesselIoTriggerParams_Trigger1Polarity = 1;
inline constexpr std::uint16_t TesselIoTriggerParams_Trigger2Mode = 10;
inline constexpr std::uint16_t TesselIoTriggerParams_Trigger2Polarity = 1;

inline constexpr std::string_view HarwareInfo_PartNumberFromFirmware = "MIRREA";
inline constexpr std::string_view HarwareInfo_NotesFromFirmware = "MIRREA Solenoid Controller";
inline constexpr std::uint16_t HardwareType = 16;
inline constexpr std::uint8_t FirmwareMajor = 1;
inline constexpr std::uint8_t FirmwareInterim = 0;
inline constexpr std::uint8_t FirmwareMinor = 7;
inline constexpr std::uint16_t NumberOfChannels = 1;

// Channel enabled, the output on, and the other bits a fresh controller
// reports.
inline constexpr std::uint32_t InitialStatusBits = 0xB0303001u;
// Set in InitialStatusBits, whose top hex digit B is binary 1011.
inline constexpr std::uint32_t ChannelEnabledStatusBit = 0x80000000u;

inline constexpr std::byte Address{0x50};
inline constexpr std::byte Channel{0x01};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedMirreAConstants
