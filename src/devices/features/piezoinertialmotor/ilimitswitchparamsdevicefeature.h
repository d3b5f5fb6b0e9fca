#pragma once

#include <chrono>

#include "zorv_qv_native_inertial.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The hard-limit switch modes of an inertial motor channel.
// Application threads; Get blocks up to its wait, Set only while it writes.
class ILimitSwitchParamsDeviceFeature {
public:
    virtual ~ILimitSwitchParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none arrived);
    // otherwise asks the controller and waits up to `wait` (4 when it runs
    // out); a null record only asks. 19 before the device is connected.
    virtual ResultCode GetLimitSwitchParams(ZORV_PZIM_LimitSwitchParams* params, std::chrono::milliseconds wait) = 0;
    // Sends the record unless a hard-limit mode is 6 or 128 (12, nothing
    // sent) and caches it as sent; 19 before the device is connected, else the send's failure.
    virtual ResultCode SetLimitSwitchParams(const ZORV_PZIM_LimitSwitchParams& params) = 0;
};

using IGetLimitSwitchParamsDeviceFeature = IGetFeature<ILimitSwitchParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
