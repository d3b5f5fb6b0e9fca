#pragma once

#include "devices/features/drive/iprofilemodeparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetProfileModeParamsDeviceFeature {
public:
    virtual ~IGetProfileModeParamsDeviceFeature() = default;

    // The product's feature, or null when it has none. Owned by the
    // product's feature group; valid while the device lives.
    virtual IProfileModeParamsDeviceFeature* GetProfileModeParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
