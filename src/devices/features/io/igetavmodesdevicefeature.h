#pragma once

#include "devices/features/io/iavmodesdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetAvModesDeviceFeature {
public:
    virtual ~IGetAvModesDeviceFeature() = default;

    // The product's feature, or null; owned by the product's feature group.
    virtual IAvModesDeviceFeature* GetAvModesDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
