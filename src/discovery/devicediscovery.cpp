/*
 * Runs discovery through an engine that Start makes and Stop takes away, and forwards requests to
 * the one currently held. Initialize has to come before Start, which reads the handler once and
 * passes it to the engine. The mutex guards the engine and handler pointers, and is released
 * before any call into an engine, so a long request does not keep Stop from taking it.
 */
#include "discovery/devicediscovery.h"

#include <utility>

namespace Corvelin::MotionControl::Discovery {

DeviceDiscovery::DeviceDiscovery(std::shared_ptr<Logging::IAddTextToLog> logger,
                                 std::shared_ptr<Devices::IQelDeviceFactory> factory,
                                 std::shared_ptr<Settings::IGetSetting> settings,
                                 std::shared_ptr<Transport::ITransportProvider> provider, DiscoveryTimings timings)
    : logger_(std::move(logger)),
      factory_(std::move(factory)),
      settings_(std::move(settings)),
      provider_(std::move(provider)),
      timings_(timings) {}

DeviceDiscovery::~DeviceDiscovery() { Stop(); }

void DeviceDiscovery::Initialize(IDeviceNotificationsHandler* handler) {
    std::lock_guard lock(mutex_);
    handler_ = handler;
}

ResultCode DeviceDiscovery::RequestDiscovery(const std::optional<std::string>& transport,
                                             Threading::IIsCancelRequested* cancel) {
    std::shared_ptr<Legacy::LegacyDeviceDiscovery> engine;
    {
        std::lock_guard lock(mutex_);
        // This copy keeps the engine alive for the whole request, even if Stop clears the member
        // meanwhile.
        engine = engine_;
    }
    if (!engine) {
        return ResultCode::Fail;
    }
    return engine->RequestDiscovery(transport, cancel);
}

void DeviceDiscovery::Start() {
    IDeviceNotificationsHandler* handler = nullptr;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    // Returns before TakeEngine, so an engine already held keeps running.
    if (handler == nullptr) {
        return;
    }
    // The engine's worker co-owns it, so an engine that is merely dropped
    // would search on: the old one is stopped first.
    if (const auto previous = TakeEngine()) {
        previous->Stop();
    }
    auto engine = std::make_shared<Legacy::LegacyDeviceDiscovery>(logger_, settings_, factory_, provider_, handler,
                                                                  timings_);
    {
        std::lock_guard lock(mutex_);
        // Published before it is started, so a request that arrives during the start already finds
        // it.
        engine_ = engine;
    }
    engine->Start();
}

void DeviceDiscovery::Stop() {
    if (const auto engine = TakeEngine()) {
        engine->Stop();
    }
}

std::shared_ptr<Legacy::LegacyDeviceDiscovery> DeviceDiscovery::TakeEngine() {
    std::lock_guard lock(mutex_);
    // Emptying the member under the lock hands each engine to one caller; a repeated Stop, such as
    // the destructor's, gets null and does nothing.
    return std::exchange(engine_, nullptr);
}

}  // namespace Corvelin::MotionControl::Discovery
