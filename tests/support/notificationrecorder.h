#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "utilities/inotificationconsumer.h"

namespace Corvelin::MotionControl::Testing {

// An INotificationConsumer that records every notification it is given, so
// tests can assert on ids and parameters and wait for a notification raised
// on another thread. The provider operations only keep the list of providers
// it was registered with; registering with a provider is the provider's call.
class NotificationRecorder : public Devices::Features::INotificationConsumer {
public:
    struct Entry {
        ZORV_NotificationId id;
        std::uint32_t param1;
        std::uint32_t param2;
    };

    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationProviders(const std::vector<Devices::Features::INotificationProvider*>& providers) override;
    void UnregisterAllNotificationProviders() override;
    void RegisterNotificationProvider(Devices::Features::INotificationProvider* provider) override;
    void UnregisterNotificationProvider(Devices::Features::INotificationProvider* provider) override;

    // Runs `hook` with each notification's id once it is recorded, on the
    // thread that raised it, before the raising call goes on (as any
    // consumer is run). Set before the recorder is registered.
    void SetHook(std::function<void(ZORV_NotificationId)> hook) { hook_ = std::move(hook); }

    std::vector<Entry> Entries() const;
    std::vector<ZORV_NotificationId> Ids() const;
    // Number of recorded notifications with this id.
    std::size_t Count(ZORV_NotificationId id) const;
    // Waits until `times` notifications with this id have been recorded.
    bool WaitFor(ZORV_NotificationId id, std::chrono::milliseconds timeout, std::size_t times = 1) const;
    void Clear();

private:
    std::size_t CountLocked(ZORV_NotificationId id) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Entry> entries_;
    std::vector<Devices::Features::INotificationProvider*> providers_;
    std::function<void(ZORV_NotificationId)> hook_;
};

}  // namespace Corvelin::MotionControl::Testing
