#pragma once

#include <string_view>

#include "productidentity/connectedproductpartnumbers.h"
#include "simulation/connectedproducts/simulatedmirreashutter.h"

// The shutters of the simulated compact solenoid controller, one row each,
// and their lookup by part number. Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedMirreAShutters {

inline constexpr SimulatedMirreAShutter PYB{MotionControl::Devices::ConnectedProducts::ConnectedProduct_PartNumber_PYB};
inline constexpr SimulatedMirreAShutter PYXOA{
    MotionControl::Devices::ConnectedProducts::ConnectedProduct_PartNumber_PYXOA};
// What any other text gives.
inline constexpr SimulatedMirreAShutter Unknown{"Unknown"};

inline constexpr const SimulatedMirreAShutter* All[] = {&PYB, &PYXOA};

// The shutter whose part number is exactly `partNumber` (case and all), or
// Unknown; never fails.
inline const SimulatedMirreAShutter& Create(std::string_view partNumber) {
    for (const SimulatedMirreAShutter* shutter : All) {
        if (shutter->partNumber == partNumber) {
            return *shutter;
        }
    }
    return Unknown;
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedMirreAShutters
