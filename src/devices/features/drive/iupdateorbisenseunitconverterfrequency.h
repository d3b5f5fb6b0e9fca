#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Told by the circle parameters feature when the controller reports a new
// circle frequency value. Called on the thread that stores the record
// (usually the stream's reader thread, inside that feature's cache lock);
// does not block.
class IUpdateOrbisenseUnitConverterFrequency {
public:
    virtual ~IUpdateOrbisenseUnitConverterFrequency() = default;

    // Rebuilds the phase converter with `frequency` counts per 360 degrees
    // (0: phases convert to 0). The unit provider's code (5) when the device
    // has no phase unit.
    virtual ResultCode UpdateFrequency(std::uint16_t frequency) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
