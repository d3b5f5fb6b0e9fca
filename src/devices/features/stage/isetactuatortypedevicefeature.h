#pragma once

#include <cstdint>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Tells the controller which actuator (stage) type is attached. Any
// application thread, or the thread that sets a connected product; sends one
// message and waits for no reply.
class ISetActuatorTypeDeviceFeature {
public:
    virtual ~ISetActuatorTypeDeviceFeature() = default;

    // 19 before the device is bound, else the send's result.
    virtual ResultCode SetActuatorType(std::uint16_t actuatorType) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetSetActuatorTypeDeviceFeature = IGetFeature<ISetActuatorTypeDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
