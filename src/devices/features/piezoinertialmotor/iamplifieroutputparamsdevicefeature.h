#pragma once

#include <chrono>

#include "zorv_qv_native_inertial.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The amplifier output of one inertial stage channel: mode and forward and
// reverse levels. Application threads; Get blocks up to its
// wait, Set does not wait for an answer.
class IAmplifierOutputParamsDeviceFeature {
public:
    virtual ~IAmplifierOutputParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none arrived);
    // otherwise asks the controller and waits up to `wait` (4 when it runs
    // out); a null record only asks. 19 before the device is connected.
    virtual ResultCode GetAmplifierOutputParams(ZORV_PZIM_AmplifierOutputParams* params,
                                                 std::chrono::milliseconds wait) = 0;
    // Sends the record as given and caches it as sent; 19 before the device
    // is connected, else the send's failure.
    virtual ResultCode SetAmplifierOutputParams(const ZORV_PZIM_AmplifierOutputParams& params) = 0;
};

using IGetAmplifierOutputParamsDeviceFeature = IGetFeature<IAmplifierOutputParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
