#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// What a controller's LED indicates (ZORV_AvMode flags). Application
// threads; Get may block up to its wait.
class IAvModesDeviceFeature {
public:
    virtual ~IAvModesDeviceFeature() = default;

    // With a value pointer and no wait, the cached flags (22 while none were
    // received); otherwise asks the controller and waits up to `wait`
    // (19 before the device binds the command, 4 without a reply in time).
    virtual ResultCode GetAvModes(ZORV_AvMode* modes, std::chrono::milliseconds wait) = 0;
    // Writes any combination of flags as it is and caches it.
    virtual ResultCode SetAvModes(const ZORV_AvMode& modes) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetAvModesDeviceFeature = IGetFeature<IAvModesDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
