#pragma once

#include "devices/features/framework/iloadparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetLoadParamsDeviceFeature {
public:
    virtual ~IGetLoadParamsDeviceFeature() = default;

    // The product's load-parameters feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ILoadParamsDeviceFeature* GetLoadParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
