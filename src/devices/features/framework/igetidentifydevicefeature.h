#pragma once

#include "devices/features/framework/iidentifydevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetIdentifyDeviceFeature {
public:
    virtual ~IGetIdentifyDeviceFeature() = default;

    // The product's identify feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IIdentifyDeviceFeature* GetIdentifyDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
