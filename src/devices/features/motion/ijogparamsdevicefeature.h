#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// How a channel jogs: mode, step size, velocity profile and stop mode.
class IJogParamsDeviceFeature {
public:
    virtual ~IJogParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait`.
    virtual ResultCode GetJogParams(ZORV_JogParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller and caches it.
    virtual ResultCode SetJogParams(const ZORV_JogParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetJogParamsDeviceFeature = IGetFeature<IJogParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
