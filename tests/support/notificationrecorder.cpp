/*
 * Collects notifications from whichever thread raises them and lets a test thread count them or
 * wait for them. One mutex guards both the entries and the provider list, and it is released
 * before calling out to a provider or the hook.
 */
#include "support/notificationrecorder.h"

#include <algorithm>

#include "utilities/inotificationprovider.h"

namespace Corvelin::MotionControl::Testing {

void NotificationRecorder::ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    {
        std::lock_guard lock(mutex_);
        entries_.push_back({id, param1, param2});
    }
    // The lock is already released, so a woken waiter can take it at once and the hook may itself
    // call Entries or Count without deadlocking.
    changed_.notify_all();
    if (hook_) {
        hook_(id);
    }
}

void NotificationRecorder::RegisterNotificationProviders(
    const std::vector<Devices::Features::INotificationProvider*>& providers) {
    for (auto* provider : providers) {
        RegisterNotificationProvider(provider);
    }
}

void NotificationRecorder::UnregisterAllNotificationProviders() {
    std::vector<Devices::Features::INotificationProvider*> providers;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole list first lets the providers be called without the lock, so one that
        // raises a notification while unregistering cannot deadlock. A second call finds an empty
        // list.
        providers.swap(providers_);
    }
    for (auto* provider : providers) {
        provider->UnregisterNotificationConsumer(this);
    }
}

void NotificationRecorder::RegisterNotificationProvider(Devices::Features::INotificationProvider* provider) {
    if (provider == nullptr) {
        return;
    }
    provider->RegisterNotificationConsumer(this);
    std::lock_guard lock(mutex_);
    providers_.push_back(provider);
}

void NotificationRecorder::UnregisterNotificationProvider(Devices::Features::INotificationProvider* provider) {
    if (provider == nullptr) {
        return;
    }
    provider->UnregisterNotificationConsumer(this);
    std::lock_guard lock(mutex_);
    // Removes every occurrence, so a provider registered twice leaves the list completely.
    std::erase(providers_, provider);
}

std::vector<NotificationRecorder::Entry> NotificationRecorder::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<ZORV_NotificationId> NotificationRecorder::Ids() const {
    std::lock_guard lock(mutex_);
    std::vector<ZORV_NotificationId> ids;
    for (const auto& entry : entries_) {
        ids.push_back(entry.id);
    }
    return ids;
}

// The caller must hold mutex_; it is not recursive, so locking again here would deadlock under
// Count and WaitFor.
std::size_t NotificationRecorder::CountLocked(ZORV_NotificationId id) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }));
}

std::size_t NotificationRecorder::Count(ZORV_NotificationId id) const {
    std::lock_guard lock(mutex_);
    return CountLocked(id);
}

bool NotificationRecorder::WaitFor(ZORV_NotificationId id, std::chrono::milliseconds timeout,
                                   std::size_t times) const {
    std::unique_lock lock(mutex_);
    // The predicate is tested before sleeping, so earlier notifications count: with times 2 and
    // one already recorded, one more ends the wait. The result is false if the count is still
    // short at the timeout.
    return changed_.wait_for(lock, timeout, [&] { return CountLocked(id) >= times; });
}

void NotificationRecorder::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace Corvelin::MotionControl::Testing
