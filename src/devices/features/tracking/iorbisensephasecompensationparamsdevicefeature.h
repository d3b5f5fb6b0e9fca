#pragma once

#include <chrono>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The phase compensation of the beam-tracking controller's two axes.
//
// Called on application threads and the thread that opens the device, never
// the stream's reader (Get waits for what that thread receives); Get blocks
// up to its wait, Set does not wait for the controller. The out-pointer is
// the caller's and is written only during the call.
class IOrbisensePhaseCompensationParamsDeviceFeature {
public:
    virtual ~IOrbisensePhaseCompensationParamsDeviceFeature() = default;

    // With `params` and no wait, the cached value (22 while none is cached);
    // otherwise asks the controller and waits up to `wait` (4 when it
    // passes), then copies the cache when `params` is given. 19 before the
    // feature is bound.
    virtual ResultCode GetOrbisensePhaseCompensationParams(ZORV_PZ_OrbisensePhaseCompensationParams* params,
                                                           std::chrono::milliseconds wait) = 0;
    // Sends the record as given (only the settings check ranges) without
    // waiting and caches it as sent, announcing a change; 19 before the
    // feature is bound, a failed send's code leaving the cache as it was.
    virtual ResultCode SetOrbisensePhaseCompensationParams(const ZORV_PZ_OrbisensePhaseCompensationParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetOrbisensePhaseCompensationParamsDeviceFeature = IGetFeature<IOrbisensePhaseCompensationParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
