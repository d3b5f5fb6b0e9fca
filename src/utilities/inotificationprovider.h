#pragma once

#include <cstdint>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Features {

class INotificationConsumer;

// A source of device notifications (a feature, a store, a data stream, a
// packet filter). It does not own its consumers; they register themselves
// and must unregister before they die. Any thread may call any operation.
// Notify holds the provider's (recursive) lock while it calls the
// consumers: a consumer may (un)register from inside its call, and an
// unregistration from another thread waits for a running Notify, so once it
// returns the consumer is not called again.
class INotificationProvider {
public:
    virtual ~INotificationProvider() = default;

    // Calls every registered consumer synchronously on the calling thread
    // (the reader, the watchdog or a command's thread): blocks as long as
    // they take. Out of memory for the snapshot, nobody is told.
    virtual void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) = 0;
    // A null consumer is ignored; a consumer is held at most once.
    virtual void RegisterNotificationConsumer(INotificationConsumer* consumer) = 0;
    // Removing an absent consumer changes nothing.
    virtual void UnregisterNotificationConsumer(INotificationConsumer* consumer) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
