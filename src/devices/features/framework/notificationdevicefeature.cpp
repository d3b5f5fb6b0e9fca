#include "devices/features/framework/notificationdevicefeature.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <optional>
#include <span>

#include "utilities/inotificationprovider.h"
#include "utilities/notificationblockcopy.h"
#include "threading/deferredcallbacks.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

ResultCode NotificationDeviceFeature::AddNotificationHandler(ZORV_NotificationCallback callback,
                                                             std::uint32_t userData) {
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    try {
        auto handler = std::make_shared<const WrappedNotificationHandler>(callback, userData);
        Threading::LockGuard lock(registry_->mutex);
        if (!registry_->accepting) {
            return ResultCode::InvalidHandle;
        }
        registry_->handlers.Add(callback, std::move(handler));
    } catch (const std::bad_alloc&) {
        return ResultCode::AllocationError;
    }
    return ResultCode::Success;
}

ResultCode NotificationDeviceFeature::RemoveNotificationHandler(ZORV_NotificationCallback callback) {
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    {
        Threading::LockGuard lock(registry_->mutex);
        registry_->handlers.Remove(callback);
    }
    registry_->calls.WaitUntilNotCalled(Threading::CallbackCalls::KeyOf(callback));
    return ResultCode::Success;
}

void NotificationDeviceFeature::EndHandlers() {
    Threading::LockGuard lock(registry_->mutex);
    registry_->accepting = false;
    registry_->handlers.Clear();
}

void NotificationDeviceFeature::AcceptHandlers() {
    Threading::LockGuard lock(registry_->mutex);
    registry_->accepting = true;
}

void NotificationDeviceFeature::WaitForHandlersUnderWay() { registry_->calls.WaitUntilNoneCalled(); }

void NotificationDeviceFeature::ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1,
                                                    std::uint32_t param2) {
    // The callbacks registered now, by the number of the latest.
    std::uint64_t latest = 0;
    std::optional<Utilities::NotificationBlockCopy> copy;
    {
        Threading::LockGuard lock(registry_->mutex);
        if (registry_->handlers.Empty()) {
            return;
        }
        latest = registry_->handlers.Latest();
        try {
            // The blocks param1 addresses end with the raising call, which
            // may be over when callbacks held back run.
            copy.emplace(id, param1, param2, Threading::DeferredCallbacks::IsHoldingBack());
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    // Called once the raising thread holds no library lock, each looked up
    // again then, outside the handler lock. A stream's own news (its
    // opening, error, silence, recovery) always comes, in order; what its
    // controller says may be left out (counted and told) while the stream's
    // callbacks fall too far behind, and is held as its parameters and
    // blocks alone, in a batch with what comes before and after it.
    if (id < ZORV_NotificationId_ReceiveInactivity || id > ZORV_NotificationId_DataStreamOpened) {
        std::uint32_t head[] = {static_cast<std::uint32_t>(id), copy->HeldParam1(), copy->HeldParam2()};
        Threading::DeferredCallbacks::RunOrLeaveOutInBatch(registry_, &NotificationDeviceFeature::RunHeldNotification,
                                                           {latest, 0}, std::as_bytes(std::span(head)),
                                                           copy->Copied());
        return;
    }
    Threading::DeferredCallbacks::Run([registry = registry_, latest, id, copy = std::move(*copy)] {
        copy.Raise([&](std::uint32_t raisedParam1, std::uint32_t raisedParam2) {
            // The entry keeps the handler alive while its callback runs,
            // even if the callback removes or replaces its own entry.
            registry->handlers.CallEach(registry->mutex, registry->calls, latest,
                                        [&](const WrappedNotificationHandler& handler) {
                                            handler.Notify(id, raisedParam1, raisedParam2);
                                        });
        });
    });
}

void NotificationDeviceFeature::RunHeldNotification(void* target, const Threading::HeldBatch::Words& latest,
                                                    const std::byte* payload, std::size_t length) {
    auto& registry = *static_cast<Registry*>(target);
    std::uint32_t head[3] = {};
    std::memcpy(head, payload, sizeof(head));
    const auto id = static_cast<ZORV_NotificationId>(head[0]);
    Utilities::NotificationBlockCopy::Raise(
        head[1], head[2], std::span(payload + sizeof(head), length - sizeof(head)),
        [&](std::uint32_t raisedParam1, std::uint32_t raisedParam2) {
            registry.handlers.CallEach(registry.mutex, registry.calls, latest[0],
                                       [&](const WrappedNotificationHandler& handler) {
                                           handler.Notify(id, raisedParam1, raisedParam2);
                                       });
        });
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
    Threading::LockGuard lock(registry_->mutex);
    return registry_->handlers.Size();
}

}  // namespace Corvelin::MotionControl::Devices::Features
