#pragma once

#include "devices/features/framework/istatusitemsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetStatusItemsDeviceFeature {
public:
    virtual ~IGetStatusItemsDeviceFeature() = default;

    // The product's status-items feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IStatusItemsDeviceFeature* GetStatusItemsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
