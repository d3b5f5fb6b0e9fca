#pragma once

#include <chrono>

#include "zorv_qv_native_piezo.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The trigger and monitor configuration of the compact strain-gauge piezo
// controller: its two I/O lines, the strain-gauge limits and the monitor
// output.
//
// Called on application threads and the thread that opens the device, never
// the stream's reader (it waits for what that thread receives); Get blocks
// up to its wait, a set does not wait for the controller. The out-pointer is
// the caller's and is written only during the call.
class IPrewenIoTriggerParamsDeviceFeature {
public:
    virtual ~IPrewenIoTriggerParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none is
    // cached); otherwise asks the controller and waits up to `wait` (4 when
    // it passes), then copies the cache when a record was given. 19 before
    // the feature is bound.
    virtual ResultCode GetPrewenIoTriggerParams(ZORV_PZ_PrewenIoTriggerParams* params,
                                                std::chrono::milliseconds wait) = 0;
    // Sends the record as given and caches it as sent (announcing a
    // change); 19 before the feature is bound, a failed send's code leaving
    // the cache as it was. No reply is awaited.
    virtual ResultCode SetPrewenIoTriggerParams(const ZORV_PZ_PrewenIoTriggerParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetPrewenIoTriggerParamsDeviceFeature = IGetFeature<IPrewenIoTriggerParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
