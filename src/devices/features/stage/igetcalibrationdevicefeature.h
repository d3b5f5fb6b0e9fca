#pragma once

#include "devices/features/stage/icalibrationdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetCalibrationDeviceFeature {
public:
    virtual ~IGetCalibrationDeviceFeature() = default;

    // The product's calibration feature, or null.
    virtual ICalibrationDeviceFeature* GetCalibrationDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
