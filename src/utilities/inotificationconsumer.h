#pragma once

#include <cstdint>
#include <vector>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Features {

class INotificationProvider;

// The receiving side of notifications: a module (device or channel) that
// passes them on to the application's callbacks.
//
// ConsumeNotification comes on whatever thread raised the notification and
// runs the application's callbacks there, so it blocks as long as they do.
// The (un)registration operations are called on the thread that opens or
// closes the module, one at a time; they keep the providers by plain
// pointer, not owned: each provider must outlive the consumer's
// registration with it (UnregisterAllNotificationProviders calls them).
class INotificationConsumer {
public:
    virtual ~INotificationConsumer() = default;

    virtual void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) = 0;
    // Registers this consumer with every non-null provider, in list order.
    virtual void RegisterNotificationProviders(const std::vector<INotificationProvider*>& providers) = 0;
    // Unregisters this consumer from every provider it registered with.
    virtual void UnregisterAllNotificationProviders() = 0;
    // A null provider is ignored by both.
    virtual void RegisterNotificationProvider(INotificationProvider* provider) = 0;
    virtual void UnregisterNotificationProvider(INotificationProvider* provider) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
