#pragma once

#include "devices/features/framework/idisconnectdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetDisconnectDeviceFeature {
public:
    virtual ~IGetDisconnectDeviceFeature() = default;

    // The product's disconnect feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IDisconnectDeviceFeature* GetDisconnectDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
