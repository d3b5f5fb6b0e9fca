#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The general move parameters of a channel: its backlash distance.
class IGeneralMoveParamsDeviceFeature {
public:
    virtual ~IGeneralMoveParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait`.
    virtual ResultCode GetGeneralMoveParams(ZORV_GeneralMoveParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller and caches it.
    virtual ResultCode SetGeneralMoveParams(const ZORV_GeneralMoveParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetGeneralMoveParamsDeviceFeature = IGetFeature<IGeneralMoveParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
