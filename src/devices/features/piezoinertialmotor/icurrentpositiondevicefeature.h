#pragma once

#include <chrono>
#include <cstdint>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The current position of one inertial stage channel, read only.
// Application threads; blocks up to the wait.
class ICurrentPositionDeviceFeature {
public:
    virtual ~ICurrentPositionDeviceFeature() = default;

    // With a pointer and no wait, the cached position (22 while none
    // arrived, nothing sent); otherwise asks the controller and waits up to
    // `wait` (4 when it runs out); a null pointer only asks. 19 before the
    // device is connected.
    virtual ResultCode GetCurrentPosition(std::int32_t* value, std::chrono::milliseconds wait) = 0;
};

using IGetCurrentPositionDeviceFeature = IGetFeature<ICurrentPositionDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
