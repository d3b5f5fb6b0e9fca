#pragma once

#include <chrono>

#include "zorv_qv_native_io.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The ADC input readings of a benchtop stepper channel (read only).
//
// Called on application threads; may block up to its wait. The pointer is
// used during the call only.
class IAdcInputsDeviceFeature {
public:
    virtual ~IAdcInputsDeviceFeature() = default;

    // With a record and no wait, the cached readings (22 while none were
    // received); otherwise asks the controller and waits up to `wait` (4 when
    // it passes). 19 before the device binds the command.
    virtual ResultCode GetAdcInputs(ZORV_AdcInputs* inputs, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetAdcInputsDeviceFeature = IGetFeature<IAdcInputsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
