#pragma once

#include "devices/features/drive/itriggerparamsfordcbrushlessdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetTriggerParamsForDcBrushlessDeviceFeature {
public:
    virtual ~IGetTriggerParamsForDcBrushlessDeviceFeature() = default;

    // The product's feature, or null when it has none. Owned by the
    // product's feature group; valid while the device lives.
    virtual ITriggerParamsForDcBrushlessDeviceFeature* GetTriggerParamsForDcBrushlessDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
