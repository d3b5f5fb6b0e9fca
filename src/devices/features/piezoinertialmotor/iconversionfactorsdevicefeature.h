#pragma once

#include <chrono>
#include <cstdint>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The conversion factor of one inertial motor channel, read only.
// Application threads; blocks up to the wait.
class IConversionFactorsDeviceFeature {
public:
    virtual ~IConversionFactorsDeviceFeature() = default;

    // With a pointer and no wait, the cached factor (22 while none arrived);
    // otherwise asks the controller and waits up to `wait` (4 when it runs
    // out); a null pointer only asks. 19 before the device is connected.
    virtual ResultCode GetConversionFactors(std::uint32_t* value, std::chrono::milliseconds wait) = 0;
};

using IGetConversionFactorsDeviceFeature = IGetFeature<IConversionFactorsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
