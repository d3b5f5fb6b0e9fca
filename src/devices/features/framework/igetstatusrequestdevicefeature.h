#pragma once

#include "devices/features/framework/istatusrequestdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetStatusRequestDeviceFeature {
public:
    virtual ~IGetStatusRequestDeviceFeature() = default;

    // The product's status-request feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IStatusRequestDeviceFeature* GetStatusRequestDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
