#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Told by a piezo parameter feature when the controller reports a new
// maximum travel. Called on the thread that stores the record (usually the
// stream's reader thread, inside that feature's cache lock); does not block.
class IUpdatePiezoUnitConverterMaxTravel {
public:
    virtual ~IUpdatePiezoUnitConverterMaxTravel() = default;

    // `maxTravel` in tenths of a micrometre is 32767 counts; 0 removes the
    // distance converter (consumers are not told). 10 when the device has no
    // micrometres.
    virtual ResultCode UpdateMaxTravel(std::uint16_t maxTravel) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
