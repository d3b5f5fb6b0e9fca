#pragma once

#include <chrono>

#include "zorv_qv_native_inertial.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The drive of one inertial motor channel: maximum voltage, step rate and
// step acceleration. Application threads; Get blocks up to its wait.
class IDriveOperationsParamsDeviceFeature {
public:
    virtual ~IDriveOperationsParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none arrived);
    // otherwise asks the controller and waits up to `wait` (4 when it runs
    // out); a null record only asks. 19 before the device is connected.
    virtual ResultCode GetDriveOperationsParams(ZORV_PZIM_DriveOperationsParams* params,
                                                std::chrono::milliseconds wait) = 0;
    // Sends the record as given and caches it as sent; 19 before the device
    // is connected, else the send's failure.
    virtual ResultCode SetDriveOperationsParams(const ZORV_PZIM_DriveOperationsParams& params) = 0;
};

using IGetDriveOperationsParamsDeviceFeature = IGetFeature<IDriveOperationsParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
