#pragma once

#include <chrono>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The scanning circle of the beam-tracking controller.
//
// Called on application threads and the thread that opens the device, never
// the stream's reader (it waits for what that thread receives); blocks up to
// the wait (Get only). The out-pointer is the caller's and is written only during the
// call.
class IOrbisenseCircleParamsDeviceFeature {
public:
    virtual ~IOrbisenseCircleParamsDeviceFeature() = default;

    // Asks the controller and waits up to `wait` for its answer, then copies
    // the cached record: 19 before the feature is bound, 4 when the answer
    // does not come in time, 22 when nothing is cached.
    virtual ResultCode GetOrbisenseCircleParams(ZORV_PZ_OrbisenseCircleParams* params,
                                                std::chrono::milliseconds wait) = 0;
    // Sends and caches the record as given (only the settings check
    // ranges), without waiting: 19 before the feature is bound, else the
    // send's code.
    virtual ResultCode SetOrbisenseCircleParams(const ZORV_PZ_OrbisenseCircleParams& params) = 0;
};

using IGetOrbisenseCircleParamsDeviceFeature = IGetFeature<IOrbisenseCircleParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
