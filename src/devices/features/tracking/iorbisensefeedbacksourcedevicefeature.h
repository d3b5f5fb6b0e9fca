#pragma once

#include <chrono>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The signal the beam-tracking controller tracks on: its amplifier input or
// an external voltage input.
//
// Called on application threads and the thread that opens the device, never
// the stream's reader (Get waits for what that thread receives); Get blocks
// up to its wait, Set does not wait for the controller. The out-pointer is
// the caller's and is written only during the call.
class IOrbisenseFeedbackSourceDeviceFeature {
public:
    virtual ~IOrbisenseFeedbackSourceDeviceFeature() = default;

    // With `source` and no wait, the cached value (22 while none is cached);
    // otherwise asks the controller and waits up to `wait` (4 when it
    // passes), then copies the cache when `source` is given. 19 before the
    // feature is bound.
    virtual ResultCode GetOrbisenseFeedbackSource(ZORV_PZ_OrbisenseFeedbackSource* source,
                                                  std::chrono::milliseconds wait) = 0;
    // Sends the source unchecked (any byte) without waiting and caches it;
    // 19 before the feature is bound, a failed send's code leaving the cache
    // as it was.
    virtual ResultCode SetOrbisenseFeedbackSource(const ZORV_PZ_OrbisenseFeedbackSource& source) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetOrbisenseFeedbackSourceDeviceFeature = IGetFeature<IOrbisenseFeedbackSourceDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
