#pragma once

#include <chrono>

#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The position-loop coefficients of a servo channel, one set per loop scenario
// the device has.
//
// Called on application threads; Get may block for up to its wait, Set does
// not wait for the controller. Both give 19 before the device has bound the
// feature's command, and a failed send's code with the cache unchanged.
class IPositionLoopParamsDeviceFeature {
public:
    virtual ~IPositionLoopParamsDeviceFeature() = default;

    // 12 for a scenario the device does not have (nothing sent). With a
    // record and no wait, the scenario's cached record (12 while none was
    // received); otherwise asks for the scenario and waits up to `wait` (4
    // when it passes; then 12 if no reply for this scenario came).
    virtual ResultCode GetPositionLoopParams(ZORV_PositionLoopScenario scenario, ZORV_PositionLoopParams* params,
                                             std::chrono::milliseconds wait) = 0;
    // 12 for a scenario the device does not have; otherwise writes the
    // record as given for the scenario and caches it.
    virtual ResultCode SetPositionLoopParams(ZORV_PositionLoopScenario scenario,
                                             const ZORV_PositionLoopParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetPositionLoopParamsDeviceFeature = IGetFeature<IPositionLoopParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
