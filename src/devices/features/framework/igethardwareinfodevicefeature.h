#pragma once

#include "devices/features/framework/ihardwareinfodevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetHardwareInfoDeviceFeature {
public:
    virtual ~IGetHardwareInfoDeviceFeature() = default;

    // The product's hardware-information feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IHardwareInfoDeviceFeature* GetHardwareInfoDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
