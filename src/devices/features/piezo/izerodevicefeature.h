#pragma once

#include <chrono>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Zeroes the position sensor of a piezo channel.
//
// Called on application threads; blocks for the wait (see SetZero), holding
// no lock.
class IZeroDeviceFeature {
public:
    virtual ~IZeroDeviceFeature() = default;

    // Sends the zero command; with a wait of 0, or when the send fails (19
    // before the device has bound the command), returns the send's result
    // at once. Otherwise watches the channel's status from 400 ms after the
    // command on: 0 once it shows zeroed and not zeroing; 4 (Timeout) when a
    // check finds more than `wait` passed since the command (-1: no limit;
    // the first check comes even when the wait is shorter); 16
    // (TransportClosed) when the device is closed or its stream goes.
    virtual ResultCode SetZero(std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetZeroDeviceFeature = IGetFeature<IZeroDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
