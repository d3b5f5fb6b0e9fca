#pragma once

#include <chrono>

#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The move profile of a motor channel and the jerk of its S-curve.
//
// Called on application threads; Get may block for up to its wait, Set does
// not wait for the controller. Both give 19 before the device has bound the
// feature's command, and a failed send's code with the cache unchanged.
class IProfileModeParamsDeviceFeature {
public:
    virtual ~IProfileModeParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait` (4 when
    // it passes), then copies the cache when a record was given.
    virtual ResultCode GetProfileModeParams(ZORV_ProfileModeParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller and caches it; 12 (nothing sent)
    // for the S-curve profile where the product does not offer it.
    virtual ResultCode SetProfileModeParams(const ZORV_ProfileModeParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetProfileModeParamsDeviceFeature = IGetFeature<IProfileModeParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
