#pragma once

#include <chrono>

#include "zorv_qv_native_io.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The position-trigger output parameters of a compact single-channel controller.
// Application threads call it; a change of the cached record raises
// notification 20 (ZORV_NotificationId_TesselPositionTriggerParamsChanged) on the storing thread.
class ITesselPositionTriggerParamsDeviceFeature {
public:
    virtual ~ITesselPositionTriggerParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received) and nothing is sent. Otherwise asks the controller and blocks
    // up to `wait` (-1: without limit) for its reply (4 when it does not
    // come); without a record it returns after the request. 19 before the
    // device has bound the feature; a failed send gives its code.
    virtual ResultCode GetTesselPositionTriggerParams(ZORV_TesselPositionTriggerParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller without waiting and caches it as
    // written. 19 before the device has bound the feature; a failed send
    // gives its code and leaves the cache as it was.
    virtual ResultCode SetTesselPositionTriggerParams(const ZORV_TesselPositionTriggerParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetTesselPositionTriggerParamsDeviceFeature = IGetFeature<ITesselPositionTriggerParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
