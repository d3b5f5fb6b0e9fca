#pragma once

#include <chrono>

#include "zorv_qv_native_inertial.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Which output channel (or pair) of a compact inertial motor unit is
// active; the mode concerns the whole unit.
// Application threads; Get blocks up to its wait, Set only while it writes.
class ITesselChannelEnableDeviceFeature {
public:
    virtual ~ITesselChannelEnableDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none arrived);
    // otherwise asks the controller and waits up to `wait` (4 when it runs
    // out); a null record only asks. 19 before the device is connected.
    virtual ResultCode GetTesselChannelEnable(ZORV_PZIM_TesselChannelEnableMode* mode, std::chrono::milliseconds wait) = 0;
    // Sends a mode the product supports (12 for another, nothing sent) and
    // caches it as sent; 19 before the device is connected, else the send's failure.
    virtual ResultCode SetTesselChannelEnable(const ZORV_PZIM_TesselChannelEnableMode& mode) = 0;
};

using IGetTesselChannelEnableDeviceFeature = IGetFeature<ITesselChannelEnableDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
