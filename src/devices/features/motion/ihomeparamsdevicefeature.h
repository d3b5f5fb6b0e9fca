#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// How a channel homes: direction, limit switch, velocity and offset.
class IHomeParamsDeviceFeature {
public:
    virtual ~IHomeParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait`.
    virtual ResultCode GetHomeParams(ZORV_HomeParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller and caches it.
    virtual ResultCode SetHomeParams(const ZORV_HomeParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetHomeParamsDeviceFeature = IGetFeature<IHomeParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
