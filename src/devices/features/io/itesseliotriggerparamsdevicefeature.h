#pragma once

#include <chrono>

#include "zorv_qv_native_io.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The configuration of the two trigger I/O connectors of a compact single-channel controller.
// Application threads call it; a change of the cached record raises
// notification 17 (ZORV_NotificationId_TesselIoTriggerParamsChanged) on the storing thread.
class ITesselIoTriggerParamsDeviceFeature {
public:
    virtual ~ITesselIoTriggerParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received) and nothing is sent. Otherwise asks the controller and blocks
    // up to `wait` (-1: without limit) for its reply (4 when it does not
    // come); without a record it returns after the request. 19 before the
    // device has bound the feature; a failed send gives its code.
    virtual ResultCode GetTesselIoTriggerParams(ZORV_TesselIoTriggerParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller without waiting and caches it as
    // written. 19 before the device has bound the feature; a failed send
    // gives its code and leaves the cache as it was.
    // A record with a trigger mode that the product does not allow gives 12
    // and sends nothing.
    virtual ResultCode SetTesselIoTriggerParams(const ZORV_TesselIoTriggerParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetTesselIoTriggerParamsDeviceFeature = IGetFeature<ITesselIoTriggerParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
