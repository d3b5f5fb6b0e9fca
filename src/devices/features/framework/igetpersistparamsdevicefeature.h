#pragma once

#include "devices/features/framework/ipersistparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetPersistParamsDeviceFeature {
public:
    virtual ~IGetPersistParamsDeviceFeature() = default;

    // The product's persist-parameters feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IPersistParamsDeviceFeature* GetPersistParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
