#pragma once

#include "devices/features/framework/inoflashprogrammingdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetNoFlashProgrammingDeviceFeature {
public:
    virtual ~IGetNoFlashProgrammingDeviceFeature() = default;

    // The product's no-flash-programming feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual INoFlashProgrammingDeviceFeature* GetNoFlashProgrammingDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
