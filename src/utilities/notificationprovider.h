#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "utilities/inotificationprovider.h"

namespace Corvelin::MotionControl::Devices::Features {

// Keeps the consumers of one notification source and calls them in turn.
// Notify holds the lock for the whole walk, so a consumer unregistered from
// another thread is not called once Unregister has returned. The walk goes
// over a snapshot and re-checks membership before each call, so a consumer
// may unregister itself (or another consumer) from inside its call.
class NotificationProvider : public INotificationProvider {
public:
    NotificationProvider() = default;
    ~NotificationProvider() override;

    NotificationProvider(const NotificationProvider&) = delete;
    NotificationProvider& operator=(const NotificationProvider&) = delete;

    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationConsumer(INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(INotificationConsumer* consumer) override;

    // Number of registered consumers.
    std::size_t GetConsumerCount() const;

private:
    mutable std::recursive_mutex mutex_;
    std::unordered_set<INotificationConsumer*> consumers_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
