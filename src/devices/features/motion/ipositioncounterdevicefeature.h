#pragma once

#include <chrono>
#include <cstdint>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The position counter of a motor channel: the controller's count of its
// current position, in device units. Setting it redefines the position
// without moving the motor. Application threads call it; a changed counter
// raises notification 38 (ZORV_NotificationId_PositionCounterChanged) on the
// thread that stored it (the stream's reader thread for a reply, the caller
// for a set).
class IPositionCounterDeviceFeature {
public:
    virtual ~IPositionCounterDeviceFeature() = default;

    // With `value` and no wait, the cached counter (22 while none is known)
    // and nothing is sent. Otherwise asks the controller and blocks up to
    // `wait` (-1: without limit) for its reply (4 when it does not come);
    // with a null `value` it returns after the request. 19 before the device
    // has bound the feature; a failed send gives its code.
    virtual ResultCode GetPositionCounter(std::int32_t* value, std::chrono::milliseconds wait) = 0;
    // Writes the counter without waiting and caches it as written. 19 before
    // the device has bound the feature; a failed send gives its code and
    // leaves the cache as it was.
    virtual ResultCode SetPositionCounter(const std::int32_t& value) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetPositionCounterDeviceFeature = IGetFeature<IPositionCounterDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
