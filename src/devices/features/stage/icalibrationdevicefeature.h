#pragma once

#include <cstdint>

#include "core/resultcode.h"
#include "devices/features/stage/iautosetcalibrationdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// A device's stage calibration.
class ICalibrationDeviceFeature : public IAutoSetCalibrationDeviceFeature {
public:
    ~ICalibrationDeviceFeature() override = default;

    // True while a calibration is active; no side effect.
    virtual bool IsActive() = 0;
    // The controller's position for the application's `value`: 19 before
    // initialisation, 22 without an active calibration.
    virtual ResultCode ToCalibratedValue(std::int32_t value, std::int32_t* out) = 0;
    // The position the application sees for the controller-reported
    // `value`: 19 before initialisation, 22 without an active calibration.
    virtual ResultCode FromCalibratedValue(std::int32_t value, std::int32_t* out) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
