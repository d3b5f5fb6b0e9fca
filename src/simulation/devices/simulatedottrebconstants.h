#pragma once

#include <string_view>

#include "simulation/devices/simulatedtesselinertialconstants.h"

// The texts of the simulated four-channel compact inertial motor controller;
// every other value is SimulatedTesselInertialConstants'.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedOttreBConstants {

using namespace SimulatedTesselInertialConstants;

inline constexpr std::string_view HardwareInfo_PartNumberFromFirmware = "OTTREB";
inline constexpr std::string_view HardwareInfo_NotesFromFirmware = "Four Channel Tessel Piezo Inertia Motor Controller";
inline constexpr std::uint16_t NumberOfChannels = 4;

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedOttreBConstants
