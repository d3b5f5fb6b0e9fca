#pragma once

#include <cstdint>
#include <string_view>

// The named values of the simulated benchtop piezo rack and its single-bay
// sibling, as their firmware has them. The rack's channels take the
// hardware version and modification state from here too. Constant data;
// any thread.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedYarriXConstants {

inline constexpr std::string_view HardwareInfo_YarriAPartNumber = "YARRIA";
inline constexpr std::string_view HardwareInfo_YarriBPartNumber = "YARRIB";
inline constexpr std::string_view HardwareInfo_YarriCPartNumber = "YARRIC";
inline constexpr std::string_view HardwareInfo_Notes_FromFirmware = "QEL Piezo Controller";
inline constexpr std::uint16_t HardwareInfo_HardwareVersion_FromFirmware = 3;
inline constexpr std::uint16_t HardwareInfo_ModificationState_FromFirmware = 0;

// Rack and channels run the same firmware, 3.2.4.
inline constexpr std::uint8_t FirmwareMajor = 3;
inline constexpr std::uint8_t FirmwareInterim = 2;
inline constexpr std::uint8_t FirmwareMinor = 4;
inline constexpr std::uint16_t RackHardwareType = 16;

// The variant types: the single-channel unit (never built as a rack), the
// two-bay and the three-bay rack.
inline constexpr std::uint16_t YarriAVariantType = 0;
inline constexpr std::uint16_t YarriBVariantType = 1;
inline constexpr std::uint16_t YarriCVariantType = 2;
inline constexpr std::uint16_t YarriBChannels = 2;
inline constexpr std::uint16_t YarriCChannels = 3;

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedYarriXConstants
