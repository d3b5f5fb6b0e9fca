#pragma once

#include "devices/features/drive/ipotentiometerparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetPotentiometerParamsDeviceFeature {
public:
    virtual ~IGetPotentiometerParamsDeviceFeature() = default;

    // The product's feature, or null when it has none. Owned by the
    // product's feature group; valid while the device lives.
    virtual IPotentiometerParamsDeviceFeature* GetPotentiometerParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
