#pragma once

#include <chrono>

#include "zorv_qv_native_io.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The digital input bits of a benchtop rack controller (read only).
// Application threads call it; a changed input word raises notification 6
// (ZORV_NotificationId_DigitalInputsChanged) on the stream's reader thread.
class IDigitalInputsDeviceFeature {
public:
    virtual ~IDigitalInputsDeviceFeature() = default;

    // With `states` and no wait, the cached word (22 while none was
    // received) and nothing is sent. Otherwise asks the controller and blocks
    // up to `wait` (-1: without limit) for its reply (4 when it does not
    // come); with a null `states` it returns after the request. 19 before the
    // device has bound the feature; a failed send gives its code.
    virtual ResultCode GetDigitalInputs(ZORV_DigitalInput* states, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetDigitalInputsDeviceFeature = IGetFeature<IDigitalInputsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
