#pragma once

#include "devices/features/drive/ipowerparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetPowerParamsDeviceFeature {
public:
    virtual ~IGetPowerParamsDeviceFeature() = default;

    // The product's feature, or null when it has none. Owned by the
    // product's feature group; valid while the device lives.
    virtual IPowerParamsDeviceFeature* GetPowerParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
