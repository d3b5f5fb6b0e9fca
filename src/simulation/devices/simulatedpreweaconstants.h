/*
 * Holds the fixed numbers and names from which a fresh simulated controller is filled. The
 * device's initial conditions copy most of them into protocol records, while the controller itself
 * uses the part number, address and channel. Nothing here changes at run time, and as inline
 * constexpr values they have one definition shared by every source file that includes them.
 * Changing a value alters what a new controller reports at the start, not how it behaves
 * afterwards.
 */
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ratio>
#include <string_view>

// The named values of the simulated compact piezo controller with strain-gauge
// reader: its hardware information and the records a fresh unit reports, as
// its firmware has them.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedPreweAConstants {

// Used twice: in the hardware information record and as a string in the device information, so
// both change together.
inline constexpr std::string_view HardwareInfo_PreweAPartNumber = "PREWEA";
inline constexpr std::string_view HardwareInfo_Notes_FromFirmware = "PREWEA Piezo Controller";
// The strain-gauge reader's own name, which the host reports as the connected
// product.
inline constexpr std::string_view HardwareInfo_DeviceDependentData_Simulated = "YESSIA";
inline constexpr std::uint16_t HardwareInfo_HardwareVersion_FromFirmware = 1;
inline constexpr std::uint16_t HardwareInfo_ModificationState_FromFirmware = 0;
inline constexpr std::uint16_t HardwareType = 18;
// The three parts go into the hardware record as separate named fields. The order is major,
// interim, minor, so this unit is 1, 1, 8.
inline constexpr std::uint8_t FirmwareMajor = 1;
inline constexpr std::uint8_t FirmwareInterim = 1;
inline constexpr std::uint8_t FirmwareMinor = 8;
inline constexpr std::uint16_t NumberOfChannels = 1;

inline constexpr std::uint16_t IoSettingsParams_DefaultAnalogInputSource_FromFirmware = 0;
inline constexpr std::uint16_t IoSettingsParams_DefaultFilterCutOffFrequency_FromFirmware = 20;
// The limit fills the maximumVoltage field and the range below fills hardwareVoltageMode. Both are
// 75, as is MaxTravel further down, but they are independent and none follows a change to another.
inline constexpr std::uint16_t IoSettingsParams_DefaultVoltageLimit_FromFirmware = 75;
inline constexpr std::uint16_t IoSettingsParams_DefaultVoltageRange_FromFirmware = 75;
// Wider than the record's field: it is cast to 16 bits when copied, so a value outside 0 to 65535
// would be changed silently.
inline constexpr std::int32_t OutputVoltageControlSourceParams_DefaultSource_FromFirmware = 0;
inline constexpr std::uint16_t PositionLoopParams_DefaultPositionLoopProportional_FromFirmware = 10;
inline constexpr std::uint16_t PositionLoopParams_DefaultPositionLoopIntegral_FromFirmware = 100;

inline constexpr std::uint16_t TesselMmiParams_DefaultJoystickMode_FromFirmware = 1;
inline constexpr std::uint16_t TesselMmiParams_DefaultJoystickGear_FromFirmware = 3;
inline constexpr std::uint16_t TesselMmiParams_DefaultJoystickDirectionSense_FromFirmware = 1;
inline constexpr std::uint16_t TesselMmiParams_DefaultDisplayBrightness_FromFirmware = 50;
inline constexpr std::uint16_t TesselMmiParams_DefaultDisplayBrightnessDimLevel_FromFirmware = 25;
// The ratio of 60 seconds makes this a count of minutes. The bare count goes into a 16-bit field,
// so a value of 5 here would be stored as 5, not 300.
inline constexpr std::chrono::duration<std::int64_t, std::ratio<60>> TesselMmiParams_DefaultDisplayTimeout_FromFirmware{0};
inline constexpr std::uint16_t TesselMmiParams_DefaultPositionStepSize_FromFirmware = 10;
inline constexpr std::uint16_t TesselMmiParams_DefaultVoltageStepSize_FromFirmware = 10;
inline constexpr std::uint16_t TesselMmiParams_DefaultPresetPosition1_FromFirmware = 3277;
inline constexpr std::uint16_t TesselMmiParams_DefaultPresetPosition2_FromFirmware = 6553;
inline constexpr std::uint16_t TesselMmiParams_DefaultPresetVoltage1_FromFirmware = 1000;
inline constexpr std::uint16_t TesselMmiParams_DefaultPresetVoltage2_FromFirmware = 2000;

inline constexpr std::uint16_t TesselIoTriggerParams_DefaultMonitorCutOffFilterFrequency_FromFirmware = 20;
// Declared unsigned but cast to a signed 16-bit field, so a value above 32767 would turn negative
// there.
inline constexpr std::uint16_t TesselIoTriggerParams_DefaultMonitorOutputSoftwareValue_FromFirmware = 0;
inline constexpr std::uint16_t TesselIoTriggerParams_DefaultSmoothingSamples_FromFirmware = 100;
inline constexpr std::uint16_t TesselIoTriggerParams_DefaultMonitorOutputMode_FromFirmware = 1;
inline constexpr std::uint16_t TesselIoTriggerParams_DefaultIoTriggerMode1_FromFirmware = 0;
inline constexpr std::uint16_t TesselIoTriggerParams_DefaultIoTriggerPolarity1_FromFirmware = 1;
inline constexpr std::uint16_t TesselIoTriggerParams_DefaultIoTriggerMode2_FromFirmware = 0;
inline constexpr std::uint16_t TesselIoTriggerParams_DefaultIoTriggerPolarity2_FromFirmware = 1;
// Both limits are signed 32-bit values, unlike the 16-bit settings around them, and the lower one
// is the smaller of the pair.
inline constexpr std::int32_t TesselIoTriggerParams_DefaultStrainGaugeLowerLimit = 8192;
inline constexpr std::int32_t TesselIoTriggerParams_DefaultStrainGaugeUpperLimit = 16384;

// Fixed start values that have no firmware constant of their own.
inline constexpr std::uint16_t MaxTravel = 75;
inline constexpr std::uint8_t TesselMmiLockState = 2;  // unlocked
inline constexpr std::uint8_t PositionControlMode = 1;  // open loop
// Goes into byte 0 of the waveform record; the remaining bytes are zero.
inline constexpr std::uint8_t OutputWaveformFirstField = 1;

// Passed with the channel to the device base class at construction. The braces make the compiler
// refuse a value that does not fit in one byte.
inline constexpr std::byte Address{0x50};
inline constexpr std::byte Channel{0x01};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedPreweAConstants
