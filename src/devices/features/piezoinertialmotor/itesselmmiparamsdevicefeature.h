#pragma once

#include <chrono>

#include "zorv_qv_native_inertial.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The panel of a compact inertial motor channel: joystick mode, step rate,
// direction, two preset positions and display brightness.
// Application threads; Get blocks up to its wait, Set only while it writes.
class ITesselMmiParamsDeviceFeature {
public:
    virtual ~ITesselMmiParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none arrived);
    // otherwise asks the controller and waits up to `wait` (4 when it runs
    // out); a null record only asks. 19 before the device is connected.
    virtual ResultCode GetTesselMmiParams(ZORV_PZIM_TesselMmiParams* params, std::chrono::milliseconds wait) = 0;
    // Sends the record as given and caches it as sent; 19 before the device is connected, else the send's failure.
    virtual ResultCode SetTesselMmiParams(const ZORV_PZIM_TesselMmiParams& params) = 0;
};

using IGetTesselMmiParamsDeviceFeature = IGetFeature<ITesselMmiParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
