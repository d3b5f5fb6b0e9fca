#include "devices/features/framework/notificationdevicefeature.h"

#include <new>

#include "utilities/inotificationprovider.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

ResultCode NotificationDeviceFeature::AddNotificationHandler(ZORV_NotificationCallback callback,
                                                             std::uint32_t userData) {
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    try {
        auto handler = std::make_shared<const WrappedNotificationHandler>(callback, userData);
        Threading::LockGuard lock(handlersMutex_);
        handlers_.insert_or_assign(callback, std::move(handler));
    } catch (const std::bad_alloc&) {
        return ResultCode::AllocationError;
    }
    return ResultCode::Success;
}

ResultCode NotificationDeviceFeature::RemoveNotificationHandler(ZORV_NotificationCallback callback) {
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    Threading::LockGuard lock(handlersMutex_);
    handlers_.erase(callback);
    return ResultCode::Success;
}

void NotificationDeviceFeature::ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1,
                                                    std::uint32_t param2) {
    Threading::LockGuard lock(handlersMutex_);
    if (handlers_.empty()) {
        return;
    }
    std::vector<ZORV_NotificationCallback> snapshot;
    try {
        snapshot.reserve(handlers_.size());
        for (const auto& entry : handlers_) {
            snapshot.push_back(entry.first);
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    for (ZORV_NotificationCallback callback : snapshot) {
        const auto found = handlers_.find(callback);
        if (found == handlers_.end()) {
            continue;
        }
        // The copy keeps the handler alive while its callback runs, even if
        // the callback removes or replaces its own entry.
        const std::shared_ptr<const WrappedNotificationHandler> handler = found->second;
        handler->Notify(id, param1, param2);
    }
}

void NotificationDeviceFeature::RegisterNotificationProviders(const std::vector<INotificationProvider*>& providers) {
    for (INotificationProvider* provider : providers) {
        RegisterNotificationProvider(provider);
    }
}

void NotificationDeviceFeature::UnregisterAllNotificationProviders() {
    for (INotificationProvider* provider : providers_) {
        provider->UnregisterNotificationConsumer(this);
    }
    providers_.clear();
}

void NotificationDeviceFeature::RegisterNotificationProvider(INotificationProvider* provider) {
    if (provider == nullptr) {
        return;
    }
    provider->RegisterNotificationConsumer(this);
    providers_.insert(provider);
}

void NotificationDeviceFeature::UnregisterNotificationProvider(INotificationProvider* provider) {
    if (provider == nullptr) {
        return;
    }
    provider->UnregisterNotificationConsumer(this);
    providers_.erase(provider);
}

std::size_t NotificationDeviceFeature::GetNotificationHandlerCount() const {
    Threading::LockGuard lock(handlersMutex_);
    return handlers_.size();
}

}  // namespace Corvelin::MotionControl::Devices::Features
