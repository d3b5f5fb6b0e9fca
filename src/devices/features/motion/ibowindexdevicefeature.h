#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The velocity profile of a stepper channel. Application threads; Get may
// block up to its wait.
class IBowIndexDeviceFeature {
public:
    virtual ~IBowIndexDeviceFeature() = default;

    // With a value pointer and no wait, the cached value (22 while none was
    // received); otherwise asks the controller and waits up to `wait`
    // (19 before the device binds the command, 4 without a reply in time).
    virtual ResultCode GetBowIndex(ZORV_BowIndex* bowIndex, std::chrono::milliseconds wait) = 0;
    // Writes the value and caches it. 12, nothing sent, for an S-curve on
    // a channel that allows none; values above 18 are sent as they are.
    virtual ResultCode SetBowIndex(const ZORV_BowIndex& bowIndex) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetBowIndexDeviceFeature = IGetFeature<IBowIndexDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
