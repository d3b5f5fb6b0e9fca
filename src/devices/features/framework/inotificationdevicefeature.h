#pragma once

#include <cstdint>

#include "api/zorv_qv_native_base.h"
#include "core/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The application's notification callbacks of one device or channel.
class INotificationDeviceFeature {
public:
    virtual ~INotificationDeviceFeature() = default;

    // 12 for a null callback, 9 when the handler cannot be made, else 0.
    // Registering a callback again replaces its user data.
    virtual ResultCode AddNotificationHandler(ZORV_NotificationCallback callback, std::uint32_t userData) = 0;
    // 12 for a null callback, else 0 (also when it was not registered).
    virtual ResultCode RemoveNotificationHandler(ZORV_NotificationCallback callback) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
