#pragma once

#include "devices/features/framework/ichannelenablestatedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetChannelEnableStateDeviceFeature {
public:
    virtual ~IGetChannelEnableStateDeviceFeature() = default;

    // The product's channel-enable feature, or null.
    virtual IChannelEnableStateDeviceFeature* GetChannelEnableStateDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
