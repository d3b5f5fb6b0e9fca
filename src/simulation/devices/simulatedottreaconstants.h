#pragma once

#include <string_view>

#include "simulation/devices/simulatedtesselinertialconstants.h"

// The texts of the simulated single-channel compact inertial motor
// controller; every other value is SimulatedTesselInertialConstants'.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedOttreAConstants {

using namespace SimulatedTesselInertialConstants;

inline constexpr std::string_view HardwareInfo_PartNumberFromFirmware = "OTTREA";
inline constexpr std::string_view HardwareInfo_NotesFromFirmware =
    "Single-Channel Tessel Piezo Inertia Motor Controller";
inline constexpr std::uint16_t NumberOfChannels = 1;

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedOttreAConstants
