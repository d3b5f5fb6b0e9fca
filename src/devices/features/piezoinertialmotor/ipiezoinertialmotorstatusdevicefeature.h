#pragma once

#include <chrono>

#include "zorv_qv_native_inertial.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The status of one inertial motor channel. Application threads; blocks up
// to the wait.
class IPiezoInertialMotorStatusDeviceFeature {
public:
    virtual ~IPiezoInertialMotorStatusDeviceFeature() = default;

    // With a record and no wait, the store's copy (22 before the first
    // status; nothing sent); otherwise sends the status request and waits up
    // to `wait` for the channel's update (4 when it runs out); a null record
    // only asks. 19 before the device is connected, 10 without a store.
    virtual ResultCode GetPiezoInertialMotorStatus(ZORV_PZIM_Status* status, std::chrono::milliseconds wait) = 0;
};

using IGetPiezoInertialMotorStatusDeviceFeature = IGetFeature<IPiezoInertialMotorStatusDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
