#pragma once

#include "devices/features/drive/imotoroutputparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetMotorOutputParamsDeviceFeature {
public:
    virtual ~IGetMotorOutputParamsDeviceFeature() = default;

    // The product's feature, or null; owned by the product's feature group.
    virtual IMotorOutputParamsDeviceFeature* GetMotorOutputParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
