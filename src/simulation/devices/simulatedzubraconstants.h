/*
 * Gathers the fixed identity of the single-channel inertial stage controller: its address and
 * channel, and a hardware record complete but for the serial number.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "productidentity/zubraconstants.h"
#include "simulation/simulatedhardwareinfoconstants.h"

// The named values of the simulated single-channel inertial stage
// controller, as its firmware has them. Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedZubrAConstants {

inline constexpr std::string_view HarwareInfo_PartNumberFromFirmware = "ZUBRA";
inline constexpr std::string_view HarwareInfo_NotesFromFirmware = "Compact EVRA Piezo Inertia Stage Controller";
inline constexpr std::int32_t InitialPosition_FromFirmware = 0;
// Address and Channel go to the base device when the controller is constructed.
inline constexpr std::byte Address{0x50};
inline constexpr std::byte Channel{1};

// One constant serves every unit, because ToRecord adds the serial number for each instance. The
// firmware fields read as version 1.0.8, and the hardware type is the product's device type, so
// the two cannot drift apart.
inline constexpr SimulatedHardwareInfoConstants HardwareInfo{
    .partNumber = HarwareInfo_PartNumberFromFirmware,
    .hardwareType = MotionControl::Devices::Products::ZubrAConstants::DeviceType,
    .firmwareMajor = 1,
    .firmwareInterim = 0,
    .firmwareMinor = 8,
    .notes = HarwareInfo_NotesFromFirmware,
    .hardwareVersion = MotionControl::Devices::Products::ZubrAConstants::HardwareVersion,
    .modificationState = 0,
    .numberOfChannels = 1,
};

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedZubrAConstants
