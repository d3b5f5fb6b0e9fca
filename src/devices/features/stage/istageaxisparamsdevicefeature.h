#pragma once

#include <chrono>

#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The stage a channel describes in its stage axis parameters: part and
// serial number, axis, scale and limits. Application threads; Get may block
// for its wait (never call it on the stream's reader thread).
class IStageAxisParamsDeviceFeature {
public:
    virtual ~IStageAxisParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait` (4 when
    // it passes). 19 before the device is bound.
    virtual ResultCode GetStageAxisParams(ZORV_StageAxisParams* params, std::chrono::milliseconds wait) = 0;
    // Sends all 72 bytes as they are and caches them; 19 before the device
    // is bound, or the send's failure with the cache unchanged.
    virtual ResultCode SetStageAxisParams(const ZORV_StageAxisParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetStageAxisParamsDeviceFeature = IGetFeature<IStageAxisParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
