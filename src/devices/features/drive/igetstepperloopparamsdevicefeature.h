#pragma once

#include "devices/features/drive/istepperloopparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetStepperLoopParamsDeviceFeature {
public:
    virtual ~IGetStepperLoopParamsDeviceFeature() = default;

    // The product's feature, or null; owned by the product's feature group.
    virtual IStepperLoopParamsDeviceFeature* GetStepperLoopParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
