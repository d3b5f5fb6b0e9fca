#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Told by a piezo parameter feature when the controller reports a new
// maximum output voltage. Called on the thread that stores the record
// (usually the stream's reader thread, inside that feature's cache lock);
// does not block.
class IUpdatePiezoUnitConverterMaxVoltage {
public:
    virtual ~IUpdatePiezoUnitConverterMaxVoltage() = default;

    // `maxVoltage` in tenths of a volt is 32767 counts. 12 for 0 (nothing
    // changes); the unit provider's code (5) when the device has no volts.
    virtual ResultCode UpdateMaxVoltage(std::uint16_t maxVoltage) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
