#pragma once

#include "devices/features/drive/itriggerparamsforstepperdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetTriggerParamsForStepperDeviceFeature {
public:
    virtual ~IGetTriggerParamsForStepperDeviceFeature() = default;

    // The product's feature, or null when it has none. Owned by the
    // product's feature group; valid while the device lives.
    virtual ITriggerParamsForStepperDeviceFeature* GetTriggerParamsForStepperDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
