#pragma once

#include <chrono>

#include "zorv_qv_native_io.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and sets up to four digital outputs of a controller. Application
// threads call it; a changed output set raises notification 7
// (ZORV_NotificationId_DigitalOutputsChanged) on the thread that stored it
// (the stream's reader thread for a reply, the caller for a set).
class IDigitalOutputsDeviceFeature {
public:
    virtual ~IDigitalOutputsDeviceFeature() = default;

    // With `states` and no wait, the cached set (22 while none is known) and
    // nothing is sent. Otherwise asks the controller and blocks up to `wait`
    // (-1: without limit) for its reply (4 when it does not come); with a
    // null `states` it returns after the request. 19 before the device has
    // bound the feature; a failed send gives its code.
    virtual ResultCode GetDigitalOutputs(ZORV_DigitalOutput* states, std::chrono::milliseconds wait) = 0;
    // Sets the outputs without waiting and caches the set as written. 19
    // before the device has bound the feature; a failed send gives its code
    // and caches nothing.
    virtual ResultCode SetDigitalOutputs(const ZORV_DigitalOutput& states) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetDigitalOutputsDeviceFeature = IGetFeature<IDigitalOutputsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
