#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The preset position a move to the programmed position goes to.
class IMoveAbsoluteParamsDeviceFeature {
public:
    virtual ~IMoveAbsoluteParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait`.
    virtual ResultCode GetMoveAbsoluteParams(ZORV_MoveAbsoluteParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller and caches it.
    virtual ResultCode SetMoveAbsoluteParams(const ZORV_MoveAbsoluteParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMoveAbsoluteParamsDeviceFeature = IGetFeature<IMoveAbsoluteParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
