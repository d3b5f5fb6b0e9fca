#pragma once

#include "devices/features/drive/iyesflashprogrammingdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetYesFlashProgrammingDeviceFeature {
public:
    virtual ~IGetYesFlashProgrammingDeviceFeature() = default;

    // The product's yes-flash-programming feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IYesFlashProgrammingDeviceFeature* GetYesFlashProgrammingDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
