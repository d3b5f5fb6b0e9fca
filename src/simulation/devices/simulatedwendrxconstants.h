#pragma once

#include <cstdint>
#include <string_view>

// The named values of the simulated benchtop brushless rack's main unit as
// its firmware has them. The device type and description are the host's
// (Devices::Products::WendrXConstants).
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWendrXConstants {

inline constexpr std::uint16_t DefaultAuxIoPortMode = 1;  // software controlled
inline constexpr std::uint16_t DefaultAuxIoPortSoftwareStates = 0;
inline constexpr std::uint32_t InitialDigitalInputsState = 0;
inline constexpr std::int32_t DefaultAnalogMonitorOffset_FromFirmware = 2047;
inline constexpr std::uint16_t DefaultAnalogMonitorSystemVariable_FromFirmware = 15;
inline constexpr std::int32_t DefaultAnalogMonitorScale_fromFirmware = 1637;
inline constexpr std::uint16_t DefaultDisplayBrightness_FromFirmware = 100;
inline constexpr std::uint16_t DefaultDisplayBrightnessDimLevel_FromFirmware = 33;
inline constexpr std::uint16_t DefaultDisplayTimeout_FromFirmware = 0;
inline constexpr std::int16_t DefaultDisplayKnobSensitivity_FromFirmware = 0x7FFF;
inline constexpr std::uint16_t DefaultIoPortMode_FromFirmware = 0;
inline constexpr std::uint16_t DefaultIoPortSource_FromFirmware = 0;
// The models, one per housing (variant type 0, 1, 2), which the rack and
// every bay report.
inline constexpr std::string_view HarwareInfo_WendrAPartNumber_FromFirmware = "WENDRA";
inline constexpr std::string_view HarwareInfo_WendrBPartNumber_FromFirmware = "WENDRB";
inline constexpr std::string_view HarwareInfo_WendrCPartNumber_FromFirmware = "WENDRC";

inline constexpr std::string_view HarwareInfo_NotesFromFirmware = "WENDRX Motor Controller";
inline constexpr std::uint16_t HardwareType = 16;
inline constexpr std::uint8_t FirmwareMajor = 1;
inline constexpr std::uint8_t FirmwareInterim = 1;
inline constexpr std::uint8_t FirmwareMinor = 12;
inline constexpr std::uint16_t HardwareVersion_Non_FPGA_TYPE_XC6SLX9 = 1;
// The unit's counts; a third I/O port only with three bays.
inline constexpr std::uint16_t AnalogMonitors = 2;
inline constexpr std::uint16_t IoPorts = 2;
inline constexpr std::uint16_t IoPortsWithThreeChannels = 3;
inline constexpr std::int32_t AuxIoPorts = 3;

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWendrXConstants
