#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Where the controller returns its circle on command.
//
// Called on application threads; Get blocks up to its wait, Set does not
// wait. The out-pointer is the caller's and is written only during the call.
class IOrbisenseCircleHomePositionParamsDeviceFeature {
public:
    virtual ~IOrbisenseCircleHomePositionParamsDeviceFeature() = default;

    // 19 before the feature is bound, 4 when the answer does not come in
    // time, 22 when nothing is cached.
    virtual ResultCode GetOrbisenseCircleHomePositionParams(ZORV_PZ_OrbisenseCircleHomePositionParams* params,
                                                            std::chrono::milliseconds wait) = 0;
    // Sends and caches the record: 19 before the feature is bound, else the
    // send's code.
    virtual ResultCode SetOrbisenseCircleHomePositionParams(
        const ZORV_PZ_OrbisenseCircleHomePositionParams& params) = 0;
};

using IGetOrbisenseCircleHomePositionParamsDeviceFeature =
    IGetFeature<IOrbisenseCircleHomePositionParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
