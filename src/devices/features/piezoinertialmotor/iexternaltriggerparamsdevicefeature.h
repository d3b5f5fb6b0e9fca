#pragma once

#include <chrono>

#include "zorv_qv_native_inertial.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The distances, positions and analog scaling the external trigger modes
// of one inertial stage channel use. Application threads; Get blocks up to its
// wait, Set does not wait for an answer.
class IExternalTriggerParamsDeviceFeature {
public:
    virtual ~IExternalTriggerParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none arrived);
    // otherwise asks the controller and waits up to `wait` (4 when it runs
    // out); a null record only asks. 19 before the device is connected.
    virtual ResultCode GetExternalTriggerParams(ZORV_PZIM_ExternalTriggerParams* params,
                                                 std::chrono::milliseconds wait) = 0;
    // Sends the record as given and caches it as sent; 19 before the device
    // is connected, else the send's failure.
    virtual ResultCode SetExternalTriggerParams(const ZORV_PZIM_ExternalTriggerParams& params) = 0;
};

using IGetExternalTriggerParamsDeviceFeature = IGetFeature<IExternalTriggerParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
