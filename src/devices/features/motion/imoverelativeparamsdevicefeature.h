#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The preset distance a relative move without a distance covers.
class IMoveRelativeParamsDeviceFeature {
public:
    virtual ~IMoveRelativeParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait`.
    virtual ResultCode GetMoveRelativeParams(ZORV_MoveRelativeParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller and caches it.
    virtual ResultCode SetMoveRelativeParams(const ZORV_MoveRelativeParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMoveRelativeParamsDeviceFeature = IGetFeature<IMoveRelativeParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
