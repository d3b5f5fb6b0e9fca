#pragma once

#include "devices/features/framework/ihardwareinfodevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetHardwareInfoDeviceFeature {
public:
    virtual ~IGetHardwareInfoDeviceFeature() = default;

    // The product's hardware-information feature, or null.
    virtual IHardwareInfoDeviceFeature* GetHardwareInfoDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
