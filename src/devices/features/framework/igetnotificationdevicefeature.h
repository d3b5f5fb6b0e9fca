#pragma once

#include "devices/features/framework/inotificationdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetNotificationDeviceFeature {
public:
    virtual ~IGetNotificationDeviceFeature() = default;

    // The module's own notification-handler table.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual INotificationDeviceFeature* GetNotificationDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
