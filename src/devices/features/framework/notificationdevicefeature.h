#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "utilities/inotificationconsumer.h"
#include "devices/features/framework/inotificationdevicefeature.h"
#include "devices/features/framework/wrappednotificationhandler.h"
#include "threading/callbackcalls.h"
#include "threading/heldbatch.h"
#include "threading/numberedregistrations.h"

namespace Corvelin::MotionControl::Devices::Features {

// The consumer side of notifications for one device or channel: it registers
// itself with the providers it is given and passes every notification they
// raise to the application's callbacks.
//
// Callbacks are keyed by function pointer (one entry per function) and called
// in ascending address order, without any library lock held: on the raising
// thread once it has let go of its locks, or, when a stream's own thread
// raises them, on that stream's callback delivery (Threading::
// DeferredCallbacks). The
// walk goes over a snapshot of the keys and looks each one up again before
// the call, so a callback may remove itself or another callback; a handler
// removed on another thread is not called once Remove has returned (Remove
// waits for a call under way). A handler added during a walk is first called
// by the next notification.
//
// When the unit's last handle is closed, EndHandlers removes every callback
// and refuses new ones until AcceptHandlers (the unit handed out again), and
// WaitForHandlersUnderWay then waits for the calls other threads have under
// way, so none comes once the close has returned.
class NotificationDeviceFeature : public INotificationDeviceFeature, public INotificationConsumer {
public:
    NotificationDeviceFeature() = default;
    ~NotificationDeviceFeature() override = default;

    NotificationDeviceFeature(const NotificationDeviceFeature&) = delete;
    NotificationDeviceFeature& operator=(const NotificationDeviceFeature&) = delete;

    // 11 (InvalidHandle) once EndHandlers has run and until AcceptHandlers:
    // the unit's handle was closed while the call was under way.
    ResultCode AddNotificationHandler(ZORV_NotificationCallback callback, std::uint32_t userData) override;
    ResultCode RemoveNotificationHandler(ZORV_NotificationCallback callback) override;

    // Any thread; take only this registry's lock and never block.
    void EndHandlers();
    void AcceptHandlers();
    // Blocks while another thread runs one of the callbacks; a call under
    // way on this thread (a callback closing its own device) is not waited
    // for.
    void WaitForHandlersUnderWay();

    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationProviders(const std::vector<INotificationProvider*>& providers) override;
    // Providers must still exist: a provider tells no one when it goes away.
    void UnregisterAllNotificationProviders() override;
    void RegisterNotificationProvider(INotificationProvider* provider) override;
    void UnregisterNotificationProvider(INotificationProvider* provider) override;

    std::size_t GetNotificationHandlerCount() const;
    std::size_t GetNotificationProviderCount() const { return providers_.size(); }

private:
    using HandlerMap = Threading::NumberedRegistrations<ZORV_NotificationCallback, WrappedNotificationHandler>;

    // Changed only while the owner is initialised and while its feature group
    // is destroyed, so it has no lock.
    std::unordered_set<INotificationProvider*> providers_;
    // Shared with the calls held back for delivery, which may run after the
    // object has gone.
    struct Registry {
        HandlerMap handlers;
        bool accepting = true;
        std::recursive_mutex mutex;
        Threading::CallbackCalls calls;
    };
    const std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();

    // Runs a notification's callbacks held back in a batch (see
    // Threading::HeldBatch): `target` the Registry, `latest[0]` the number
    // of the latest callback registered when it was raised, the payload its
    // id and parameters as held, then the blocks copied (see
    // Utilities::NotificationBlockCopy).
    static void RunHeldNotification(void* target, const Threading::HeldBatch::Words& latest,
                                    const std::byte* payload, std::size_t length);
};

}  // namespace Corvelin::MotionControl::Devices::Features
