#pragma once

#include <chrono>
#include <cstdint>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The position an inertial stage channel's trigger targets (device units);
// read only. Application threads; blocks up to its wait.
class ITriggerTargetPositionDeviceFeature {
public:
    virtual ~ITriggerTargetPositionDeviceFeature() = default;

    // With a pointer and no wait, the cached position (22 while none
    // arrived); otherwise asks the controller and waits up to `wait` (4 when
    // it runs out); a null pointer only asks. 19 before the device is
    // connected.
    virtual ResultCode GetPiezoInertialMotorTriggerTargetPosition(std::int32_t* position,
                                                                  std::chrono::milliseconds wait) = 0;
};

using IGetTriggerTargetPositionDeviceFeature = IGetFeature<ITriggerTargetPositionDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
