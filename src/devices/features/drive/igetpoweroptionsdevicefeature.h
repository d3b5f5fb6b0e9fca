#pragma once

#include "devices/features/drive/ipoweroptionsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetPowerOptionsDeviceFeature {
public:
    virtual ~IGetPowerOptionsDeviceFeature() = default;

    // The product's feature, or null when it has none. Owned by the
    // product's feature group; valid while the device lives.
    virtual IPowerOptionsDeviceFeature* GetPowerOptionsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
