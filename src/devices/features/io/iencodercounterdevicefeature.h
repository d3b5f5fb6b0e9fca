#pragma once

#include <chrono>
#include <cstdint>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// A stepper channel's encoder counter, in encoder counts.
//
// Called on application threads; Get may block up to its wait. Pointers are
// used during the call only.
class IEncoderCounterDeviceFeature {
public:
    virtual ~IEncoderCounterDeviceFeature() = default;

    // With a counter and no wait, the cached value (22 while none was
    // received); otherwise asks the controller and waits up to `wait`.
    // 19 before the device binds the command.
    virtual ResultCode GetEncoderCounter(std::int32_t* counter, std::chrono::milliseconds wait) = 0;
    // Sends the counter and caches it without awaiting an answer.
    virtual ResultCode SetEncoderCounter(const std::int32_t& counter) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetEncoderCounterDeviceFeature = IGetFeature<IEncoderCounterDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
