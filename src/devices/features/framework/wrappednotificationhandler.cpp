/*
 * Delivers a notification to an application's callback synchronously, on the thread that calls
 * Notify.
 */
#include "devices/features/framework/wrappednotificationhandler.h"

#include "threading/applicationcallback.h"

namespace Corvelin::MotionControl::Devices::Features {

WrappedNotificationHandler::WrappedNotificationHandler(ZORV_NotificationCallback callback, std::uint32_t userData)
    : callback_(callback), userData_(userData) {}

void WrappedNotificationHandler::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) const {
    if (callback_ == nullptr) {
        return;
    }
    const ZORV_Notification notification{id, param1, param2};
    // Declared before the call so that it exists for the whole callback and is destroyed only
    // after the callback has returned.
    const Threading::ApplicationCallback running;
    callback_(&notification, userData_);
}

}  // namespace Corvelin::MotionControl::Devices::Features
