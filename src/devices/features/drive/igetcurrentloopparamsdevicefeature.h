#pragma once

#include "devices/features/drive/icurrentloopparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetCurrentLoopParamsDeviceFeature {
public:
    virtual ~IGetCurrentLoopParamsDeviceFeature() = default;

    // The product's feature, or null; owned by the product's feature group.
    virtual ICurrentLoopParamsDeviceFeature* GetCurrentLoopParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
