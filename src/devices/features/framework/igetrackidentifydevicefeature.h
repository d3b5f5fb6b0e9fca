#pragma once

#include "devices/features/framework/irackidentifydevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetRackIdentifyDeviceFeature {
public:
    virtual ~IGetRackIdentifyDeviceFeature() = default;

    // The product's identify feature seen as rack identify, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IRackIdentifyDeviceFeature* GetRackIdentifyDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
