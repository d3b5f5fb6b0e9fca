/*
 * Runs device discovery passes over the configured transports, repeatedly on a background worker
 * and on request on the caller's thread, and reports arrivals and departures to the handler. Both
 * paths meet in PerformLegacyDiscovery, which goes transport by transport through a lasting record
 * for each and passes the resulting lists to Report. discoveryMutex_ lets one pass run at a time
 * and guards the records; handlerMutex_ guards only the handler and is taken after it, never
 * before.
 */
#include "discovery/legacy/legacydevicediscovery.h"

#include <utility>
#include <vector>

#include "discovery/legacy/legacydiscoveredtransport.h"
#include "settings/settingnames.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

namespace {

// A null token counts as not cancelled, so callers without one run to the end.
bool IsCancelled(const Threading::IIsCancelRequested* cancel) {
    return cancel != nullptr && cancel->IsCancelRequested();
}

}  // namespace

// A null logger silences the log, null settings leave the default interval and no connections to
// search, and a null provider makes every transport count as unavailable.
LegacyDeviceDiscovery::LegacyDeviceDiscovery(std::shared_ptr<Logging::IAddTextToLog> logger,
                                             std::shared_ptr<Settings::IGetSetting> settings,
                                             std::shared_ptr<Devices::IQelDeviceFactory> factory,
                                             std::shared_ptr<Transport::ITransportProvider> provider,
                                             IDeviceNotificationsHandler* handler, DiscoveryTimings timings)
    : timings_(timings),
      interval_(DefaultDiscoveryInterval),
      logger_(std::move(logger)),
      factory_(std::move(factory)),
      settings_(std::move(settings)),
      provider_(std::move(provider)),
      handler_(handler) {}

LegacyDeviceDiscovery::~LegacyDeviceDiscovery() { Stop(); }

// The object must already be owned by a shared_ptr, because the worker's closure keeps it alive
// through shared_from_this.
void LegacyDeviceDiscovery::Start() {
    std::uint32_t interval = 0;
    if (settings_ && settings_->GetSetting(Settings::SettingNames::SettingName_DeviceDiscovery_Interval, interval)) {
        interval_ = std::chrono::milliseconds(interval);
    }
    // An interval of zero means no background worker; foreground requests still work.
    if (interval_ == std::chrono::milliseconds::zero()) {
        return;
    }
    worker_.Initialize(logger_, "device discovery");
    workerStarted_ = worker_.Start([self = shared_from_this(), interval = interval_](Threading::WorkerContext& context) {
        self->RunBackground(context, interval);
    });
    if (workerStarted_) {
        Log(Logging::LogLevel::Information, "Background device discovery process started");
    } else {
        Log(Logging::LogLevel::Error, "Background device discovery process failed to start");
    }
}

// The handler is cleared first and its lock released before the shutdown: a worker waiting in
// Report for that lock could otherwise never finish while Stop waits for it.
void LegacyDeviceDiscovery::Stop() {
    {
        // A pass still running (background or foreground) reports nothing
        // from now on.
        std::lock_guard lock(handlerMutex_);
        handler_ = nullptr;
    }
    // The flag lets the destructor call Stop again after an explicit Stop without a second
    // shutdown.
    if (workerStarted_) {
        workerStarted_ = false;
        worker_.Shutdown();
        Log(Logging::LogLevel::Information, "Background device discovery process stopped");
    }
    interval_ = DefaultDiscoveryInterval;
}

void LegacyDeviceDiscovery::RunBackground(Threading::WorkerContext& context, std::chrono::milliseconds interval) {
    context.NotifyWorkerEntered();
    backgroundThreadId_.store(std::this_thread::get_id());
    while (!context.IsCancelRequested()) {
        PerformLegacyDiscovery(&context);
        // The interval runs from the end of one pass to the start of the next: with 5000 ms and a
        // pass of 2 s, passes start about 7 s apart.
        if (context.WaitFor(interval)) {
            break;
        }
    }
    // Thread ids can be reused, so a stale one could make a later foreground pass log itself as
    // background.
    backgroundThreadId_.store(std::thread::id());
    context.NotifyWorkerExited();
}

ResultCode LegacyDeviceDiscovery::RequestDiscovery(const std::optional<std::string>& transport,
                                                   Threading::IIsCancelRequested* cancel) {
    // Read before trying the lock, so that a full pass ending during the wait shows up as a
    // changed number. If A and B both read 7 and A runs first, A stores 8; B then sees 8 and skips
    // its own pass. Background passes leave the number alone, so a caller that waited for one
    // still runs its own.
    const std::uint32_t seenId = discoveryId_.load();
    std::unique_lock lock(discoveryMutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        if (timings_.onForegroundWait) {
            timings_.onForegroundWait();
        }
        if (!lock.try_lock_for(timings_.foregroundLockWait)) {
            return ResultCode::Timeout;
        }
    }
    // A named transport is searched whatever ran during the wait, and the pass number stays as it
    // is.
    if (transport) {
        ForgetGoneSerialPorts();
        PerformDiscoveryOnTransport(*transport, cancel);
    } else if (discoveryId_.load() == seenId) {
        PerformLegacyDiscovery(cancel);
        discoveryId_.store(seenId == LastDiscoveryId ? FirstDiscoveryId : seenId + 1);
    } else {
        // A full pass that ended while this caller waited has done the
        // work, but a port may have gone since that pass began.
        ForgetGoneSerialPorts();
    }
    return ResultCode::Success;
}

void LegacyDeviceDiscovery::PerformLegacyDiscovery(const Threading::IIsCancelRequested* cancel) {
    // RequestDiscovery already holds this mutex on the same thread, so it has to be a recursive
    // one; the background worker takes it here for the first time.
    std::lock_guard lock(discoveryMutex_);
    const bool background = backgroundThreadId_.load() == std::this_thread::get_id();
    Log(Logging::LogLevel::Information,
        std::string("PerformDiscovery [BEGIN]") + (background ? " (background)" : " (foreground)"));
    ForgetGoneSerialPorts();
    std::string connections;
    std::vector<std::string> transports;
    if (settings_ && settings_->GetSetting(Settings::SettingNames::SettingName_DeviceDiscovery_Connections,
                                           connections)) {
        strings_.Split(connections, ",", transports);
    }
    for (const std::string& transport : transports) {
        if (IsCancelled(cancel)) {
            Log(Logging::LogLevel::Information, "PerformDiscovery [Aborted - Cancel requested]");
            break;
        }
        PerformDiscoveryOnTransport(transport, cancel);
    }
    Log(Logging::LogLevel::Information, "PerformDiscovery [END]");
}

void LegacyDeviceDiscovery::PerformDiscoveryOnTransport(const std::string& transport,
                                                        const Threading::IIsCancelRequested* cancel) {
    std::lock_guard lock(discoveryMutex_);
    std::shared_ptr<Transport::IInfo> info = provider_ ? provider_->GetInfo(transport) : nullptr;
    if (!info) {
        TransportNotAvailable(transport);
        return;
    }
    const std::shared_ptr<ILegacyDiscoveredTransport> record = TransportAvailable(transport);
    DiscoveredDeviceList added;
    DiscoveredDeviceList removed;
    record->PerformLegacyDiscovery(provider_, info, added, removed, cancel);
    if (IsCancelled(cancel)) {
        Log(Logging::LogLevel::Information, "PerformDiscoveryOnTransport [Aborted - Cancel requested]");
        return;
    }
    Report(added, removed);
}

std::shared_ptr<ILegacyDiscoveredTransport> LegacyDeviceDiscovery::TransportAvailable(const std::string& transport) {
    // A transport seen for the first time gets an empty entry here, filled just below. Later
    // passes reuse the record, which is how they tell new devices from known ones.
    auto& record = transports_[transport];
    if (!record) {
        record = std::make_shared<LegacyDiscoveredTransport>(logger_, factory_, transport, timings_.hardwareInfoWait);
    }
    return record;
}

void LegacyDeviceDiscovery::TransportNotAvailable(const std::string& transport) {
    const auto found = transports_.find(transport);
    if (found == transports_.end()) {
        return;
    }
    DiscoveredDeviceList removed;
    // The devices are collected before the erase, since the record that lists them goes with the
    // map entry.
    found->second->ClearDiscoveredDevicesOnTransport(removed);
    transports_.erase(found);
    Report({}, removed);
}

void LegacyDeviceDiscovery::ForgetGoneSerialPorts() {
    std::lock_guard lock(discoveryMutex_);
    DiscoveredDeviceList removed;
    for (const auto& [transport, record] : transports_) {
        record->ForgetGoneSerialPorts(provider_, removed);
    }
    Report({}, removed);
}

void LegacyDeviceDiscovery::Report(const DiscoveredDeviceList& added, const DiscoveredDeviceList& removed) {
    // Held across both loops, so Stop cannot clear the handler halfway, and once it has, no
    // further call reaches it.
    std::lock_guard lock(handlerMutex_);
    if (handler_ == nullptr) {
        return;
    }
    for (const auto& device : added) {
        handler_->AddDiscoveredDevice(device);
    }
    for (const auto& device : removed) {
        handler_->RemoveDiscoveredDevice(device);
    }
}

void LegacyDeviceDiscovery::Log(Logging::LogLevel level, const std::string& text) const {
    if (logger_) {
        logger_->LogLine(level, Logging::LogCategory::Internal, text);
    }
}

}  // namespace Corvelin::MotionControl::Discovery::Legacy
