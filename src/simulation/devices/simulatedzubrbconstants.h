#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zorv_qv_native.h"
#include "productidentity/zubrbconstants.h"
#include "simulation/simulatedhardwareinfoconstants.h"

// The named values of the simulated three-channel inertial stage
// controller, as its firmware has them. Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedZubrBConstants {

inline constexpr std::string_view HarwareInfo_PartNumberFromFirmware = "ZUBRB";
inline constexpr std::string_view HarwareInfo_NotesFromFirmware = "Compact EVRA Piezo Inertia Stage Controller";
inline constexpr std::int32_t InitialPosition_FromFirmware = 0;
// The firmware reports the single-channel controller's hardware type.
inline constexpr std::uint16_t HardwareType = 18;
inline constexpr std::uint16_t HardwareVersion = MotionControl::Devices::Products::ZubrBConstants::HardwareVersion;
inline constexpr std::byte Address{0x50};
inline constexpr std::byte Channel{1};
inline constexpr std::size_t ChannelCount = 3;
// Channel n answers the messages whose channel ident has bit n - 1 set.
inline constexpr std::array<std::byte, ChannelCount> ChannelIdents{std::byte{1}, std::byte{2}, std::byte{4}};

inline constexpr ZORV_PZIM_EthernetParams EthernetParams_From_Firmware{
    0, {192, 168, 1, 10}, {255, 255, 255, 0}, {192, 168, 1, 1}};

inline constexpr SimulatedHardwareInfoConstants HardwareInfo{
    .partNumber = HarwareInfo_PartNumberFromFirmware,
    .hardwareType = HardwareType,
    .firmwareMajor = 1,
    .firmwareInterim = 1,
    .firmwareMinor = 1,
    .notes = HarwareInfo_NotesFromFirmware,
    .hardwareVersion = HardwareVersion,
    .modificationState = 0,
    .numberOfChannels = ChannelCount,
};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedZubrBConstants
