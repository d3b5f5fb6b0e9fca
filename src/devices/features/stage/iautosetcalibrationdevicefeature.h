#pragma once

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

class IAutoSetCalibrationDeviceFeature {
public:
    virtual ~IAutoSetCalibrationDeviceFeature() = default;

    // Applies the device's local calibration file: 26 when there is none,
    // else the result of applying it.
    virtual ResultCode AutoSetCalibration() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
