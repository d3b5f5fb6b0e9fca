#pragma once

#include <cstdint>

#include "zorv_qv_native_base.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The application's notification callbacks of one device or channel. Any
// thread may add or remove. The callbacks run on the thread that raised the
// notification (the reader, the watchdog or a command's thread) with the
// table's lock held: a removal from another thread waits for a running
// callback, and once it returns the callback is not called again. A
// callback may remove itself; its running call then finishes.
class INotificationDeviceFeature {
public:
    virtual ~INotificationDeviceFeature() = default;

    // 12 for a null callback, 9 when the handler cannot be made, else 0.
    // Registering a callback again replaces its user data.
    virtual ResultCode AddNotificationHandler(ZORV_NotificationCallback callback, std::uint32_t userData) = 0;
    // 12 for a null callback, else 0 (also when it was not registered).
    virtual ResultCode RemoveNotificationHandler(ZORV_NotificationCallback callback) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetNotificationDeviceFeature = IGetFeature<INotificationDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
