#pragma once

#include <chrono>

#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The trigger byte of a brushless controller: the move its input starts,
// when its output is active, and both polarities.
//
// Called on application threads; Get may block for up to its wait, Set does
// not wait for the controller. Both give 19 before the device has bound the
// feature's command, and a failed send's code with the cache unchanged.
class ITriggerParamsForDcBrushlessDeviceFeature {
public:
    virtual ~ITriggerParamsForDcBrushlessDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait` (4 when
    // it passes), then copies the cache when a record was given.
    virtual ResultCode GetTriggerParamsForDcBrushless(ZORV_TriggerParamsForDcBrushless* params,
                                                      std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller as given and caches it; no reply
    // is awaited.
    virtual ResultCode SetTriggerParamsForDcBrushless(const ZORV_TriggerParamsForDcBrushless& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetTriggerParamsForDcBrushlessDeviceFeature = IGetFeature<ITriggerParamsForDcBrushlessDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
