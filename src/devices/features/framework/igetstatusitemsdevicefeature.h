#pragma once

#include "devices/features/framework/istatusitemsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetStatusItemsDeviceFeature {
public:
    virtual ~IGetStatusItemsDeviceFeature() = default;

    // The product's status-items feature, or null.
    virtual IStatusItemsDeviceFeature* GetStatusItemsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
