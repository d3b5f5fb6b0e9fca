#pragma once

#include <chrono>
#include <cstdint>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The position of a piezo channel in closed-loop operation, in device units
// (32767 stands for the channel's maximum travel): the position the
// controller reports, and the target position sent to it.
//
// Called on application threads; Get may block for up to its wait, Set does
// not wait for the controller. Both give 19 before the device has bound the
// feature's command. The out-pointer is the caller's and is written only
// during the call.
class IPositionDeviceFeature {
public:
    virtual ~IPositionDeviceFeature() = default;

    // With a value pointer and no wait, the last reported position (22
    // while none was reported); otherwise asks the controller and waits up
    // to `wait` (4 when it passes), then copies it when a pointer was given.
    virtual ResultCode GetPosition(std::int16_t* position, std::chrono::milliseconds wait) = 0;
    // Sends the target position unchecked and returns the send's result.
    // The target is not cached: the position changes when the controller
    // reports it.
    virtual ResultCode SetPosition(const std::int16_t& position) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetPositionDeviceFeature = IGetFeature<IPositionDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
