#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The move velocity profile of a channel.
class IVelocityParamsDeviceFeature {
public:
    virtual ~IVelocityParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait`.
    virtual ResultCode GetVelocityParams(ZORV_VelocityParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller and caches it.
    virtual ResultCode SetVelocityParams(const ZORV_VelocityParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetVelocityParamsDeviceFeature = IGetFeature<IVelocityParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
