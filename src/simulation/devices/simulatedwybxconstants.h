#pragma once

#include <cstdint>
#include <string_view>

// The named values of the simulated universal motor controller's main unit
// as its firmware has them. The device type and description are the host's
// (Devices::Products::WybXConstants).
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXConstants {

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
// The channels a main unit carries (whatever its variant type).
inline constexpr std::uint16_t WybXVariants = 2;
// The leading digits of a channel's serial number tell its kind.
inline constexpr std::uint16_t WybXBrushlessPrefix = 126;
inline constexpr std::uint16_t WybXStepperPrefix = 127;
inline constexpr std::uint16_t DefaultIoPortMode_FromFirmware = 0;
inline constexpr std::uint16_t DefaultIoPortSource_FromFirmware = 0;
// The model the main unit and every channel report.
inline constexpr std::string_view HarwareInfo_WybXPartNumber_FromFirmware = "WYBX";

inline constexpr std::string_view HarwareInfo_NotesFromFirmware = "WybX Motor Controller";
inline constexpr std::uint16_t HardwareType = 16;
inline constexpr std::uint8_t FirmwareMajor = 1;
inline constexpr std::uint8_t FirmwareInterim = 0;
inline constexpr std::uint8_t FirmwareMinor = 1;
inline constexpr std::uint16_t HardwareVersion = 0;
// The unit's counts; a third I/O port only with three channels.
inline constexpr std::uint16_t AnalogMonitors = 2;
inline constexpr std::uint16_t IoPorts = 2;
inline constexpr std::uint16_t IoPortsWithThreeChannels = 3;
inline constexpr std::int32_t AuxIoPorts = 3;
// The variant type of the one product id a part number reaches.
inline constexpr std::uint16_t VariantType = 0;

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXConstants
