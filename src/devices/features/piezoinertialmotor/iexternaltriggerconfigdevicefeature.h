#pragma once

#include <chrono>

#include "zorv_qv_native_inertial.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// What the external trigger input of one inertial stage channel does, and
// on which edge. Application threads; Get blocks up to its
// wait, Set does not wait for an answer.
class IExternalTriggerConfigDeviceFeature {
public:
    virtual ~IExternalTriggerConfigDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none arrived);
    // otherwise asks the controller and waits up to `wait` (4 when it runs
    // out); a null record only asks. 19 before the device is connected.
    virtual ResultCode GetExternalTriggerConfig(ZORV_PZIM_ExternalTriggerConfig* params,
                                                 std::chrono::milliseconds wait) = 0;
    // Sends the record as given and caches it as sent; 19 before the device
    // is connected, else the send's failure.
    virtual ResultCode SetExternalTriggerConfig(const ZORV_PZIM_ExternalTriggerConfig& params) = 0;
};

using IGetExternalTriggerConfigDeviceFeature = IGetFeature<IExternalTriggerConfigDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
