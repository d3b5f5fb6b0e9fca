#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The PID gains of a DC servo channel's position loop.
class IDcPidParamsDeviceFeature {
public:
    virtual ~IDcPidParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait`.
    virtual ResultCode GetDcPidParams(ZORV_DcPidParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller and caches it.
    virtual ResultCode SetDcPidParams(const ZORV_DcPidParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetDcPidParamsDeviceFeature = IGetFeature<IDcPidParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
