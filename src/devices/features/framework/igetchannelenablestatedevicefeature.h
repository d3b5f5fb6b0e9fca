#pragma once

#include "devices/features/framework/ichannelenablestatedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetChannelEnableStateDeviceFeature {
public:
    virtual ~IGetChannelEnableStateDeviceFeature() = default;

    // The product's channel-enable feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IChannelEnableStateDeviceFeature* GetChannelEnableStateDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
