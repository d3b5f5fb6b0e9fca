#pragma once

#include <chrono>

#include "zorv_qv_native_inertial.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The two trigger I/O lines of a compact inertial motor unit (one record
// for the whole unit).
// Application threads; Get blocks up to its wait, Set only while it writes.
class ITesselIoTriggerParamsDeviceFeature {
public:
    virtual ~ITesselIoTriggerParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none arrived);
    // otherwise asks the controller and waits up to `wait` (4 when it runs
    // out); a null record only asks. 19 before the device is connected.
    virtual ResultCode GetTesselIoTriggerParams(ZORV_PZIM_TesselIoTriggerParams* params, std::chrono::milliseconds wait) = 0;
    // Sends a record whose two modes the product supports (12 otherwise,
    // nothing sent) and caches it as sent; 19 before the device is connected, else the send's failure.
    virtual ResultCode SetTesselIoTriggerParams(const ZORV_PZIM_TesselIoTriggerParams& params) = 0;
};

using IGetTesselIoTriggerParamsDeviceFeature = IGetFeature<ITesselIoTriggerParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
