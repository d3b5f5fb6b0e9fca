#pragma once

#include <string_view>

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// One shutter a simulated compact solenoid controller can drive, as constant
// data: a shutter carries nothing but its part number. The rows live in
// SimulatedMirreAShutters. The simulated controller is made from its serial
// number alone and asks for no shutter; the family is there for the day a
// description names one. Any thread.
struct SimulatedMirreAShutter {
    std::string_view partNumber;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
