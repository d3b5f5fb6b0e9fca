/*
 * Hands each notification to the registered consumers while holding one recursive mutex, so a
 * consumer may call back into the provider on the same thread. Consumers are called in the set's
 * unspecified order, not in order of registration.
 */
#include "utilities/notificationprovider.h"

#include <new>
#include <vector>

#include "utilities/inotificationconsumer.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

NotificationProvider::~NotificationProvider() {
    Threading::LockGuard lock(mutex_);
    consumers_.clear();
}

void NotificationProvider::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    Threading::LockGuard lock(mutex_);
    if (consumers_.empty()) {
        return;
    }
    std::vector<INotificationConsumer*> snapshot;
    // When the snapshot cannot be allocated, no consumer gets this notification and the exception
    // stops here.
    try {
        snapshot.assign(consumers_.begin(), consumers_.end());
    } catch (const std::bad_alloc&) {
        return;
    }
    for (INotificationConsumer* consumer : snapshot) {
        // Only the pointer value is compared, so an unregistered consumer is not dereferenced. One
        // registered during the walk first hears the next notification.
        if (consumers_.contains(consumer)) {
            consumer->ConsumeNotification(id, param1, param2);
        }
    }
}

void NotificationProvider::RegisterNotificationConsumer(INotificationConsumer* consumer) {
    if (consumer == nullptr) {
        return;
    }
    Threading::LockGuard lock(mutex_);
    consumers_.insert(consumer);
}

void NotificationProvider::UnregisterNotificationConsumer(INotificationConsumer* consumer) {
    Threading::LockGuard lock(mutex_);
    consumers_.erase(consumer);
}

std::size_t NotificationProvider::GetConsumerCount() const {
    Threading::LockGuard lock(mutex_);
    return consumers_.size();
}

}  // namespace Corvelin::MotionControl::Devices::Features
