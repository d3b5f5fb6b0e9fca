#pragma once

#include <chrono>

#include "zorv_qv_native_inertial.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The feedback signal of a compact inertial motor channel.
// Application threads; Get blocks up to its wait, Set only while it writes.
class ITesselFeedbackSignalParamsDeviceFeature {
public:
    virtual ~ITesselFeedbackSignalParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none arrived);
    // otherwise asks the controller and waits up to `wait` (4 when it runs
    // out); a null record only asks. 19 before the device is connected.
    virtual ResultCode GetTesselFeedbackSignalParams(ZORV_PZIM_TesselFeedbackSignalParams* params, std::chrono::milliseconds wait) = 0;
    // Sends the record as given and caches it as sent; 19 before the device is connected, else the send's failure.
    virtual ResultCode SetTesselFeedbackSignalParams(const ZORV_PZIM_TesselFeedbackSignalParams& params) = 0;
};

using IGetTesselFeedbackSignalParamsDeviceFeature = IGetFeature<ITesselFeedbackSignalParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
