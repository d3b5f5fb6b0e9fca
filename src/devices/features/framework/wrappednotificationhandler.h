#pragma once

#include <cstdint>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Features {

// An application's notification callback bound to its user data.
class WrappedNotificationHandler {
public:
    // The callback may be null; such a handler delivers nothing.
    WrappedNotificationHandler(ZORV_NotificationCallback callback, std::uint32_t userData);
    virtual ~WrappedNotificationHandler() = default;

    // Builds the record on the stack and calls the callback with its address
    // and the user data; the record lives only for the call.
    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) const;

    ZORV_NotificationCallback GetCallback() const { return callback_; }
    std::uint32_t GetUserData() const { return userData_; }

private:
    ZORV_NotificationCallback callback_;
    std::uint32_t userData_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
