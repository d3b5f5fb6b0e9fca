#include "core/systemmanager.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <new>
#include <sstream>
#include <utility>

#include "core/handlemanager.h"
#include "core/registereddevicelistchangehandler.h"
#include "devices/di/deviceproducts.h"
#include "devices/igetlogicalchild.h"
#include "devices/igetsubchannelobjects.h"
#include "devices/isetlogicalchildren.h"
#include "discovery/discoverytimings.h"
#include "protocol/qelmessageutilities.h"
#include "threading/callbackcalls.h"
#include "threading/handedoffwork.h"
#include "threading/lockguard.h"
#include "threading/workerthread.h"
#include "transport/datastreams/simulateddatastream.h"
#include "utilities/boundedforlog.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl {

namespace {

using Logging::LogLevel;

std::string Hex(std::uintptr_t value) {
    std::ostringstream text;
    text << "0x" << std::uppercase << std::hex << value;
    return text.str();
}

std::string HandleText(std::uint32_t handle) { return Hex(handle); }

using Utilities::BoundedAndQuoted;

std::string CodeText(ResultCode code) {
    return std::to_string(ToUnderlying(code)) + " (" + GetResultCodeDisplayText(code) + ")";
}

// What a connect code means for the user, where the code alone does not say
// it: ": " and the cause, or nothing.
std::string OpenFailureCause(ResultCode code) {
    switch (code) {
    case ResultCode::ConnectedProductNotSupported:
        return ": the stage the controller reports is not supported";
    default:
        return {};
    }
}

// An open waits for a discovery probe holding its connection as long as it
// waits for a running discovery pass.
std::chrono::steady_clock::time_point DiscoveryWaitDeadline() {
    return std::chrono::steady_clock::now() + Discovery::DiscoveryTimings{}.foregroundLockWait;
}

// Decimal, as the C library reads an int: leading blanks and a sign
// allowed, trailing text ignored; nothing without a digit at the start or
// out of range.
std::optional<int> ParseChannelNumber(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

constexpr auto StreamFilter = Transport::PacketFilters::PacketFilterType::HostController;
constexpr auto StreamMode = Transport::DataStreams::DataStreamMode::GeneralUse;

// Functions and objects alike.
template <typename Target>
std::string AddressText(Target* pointer) {
    return Hex(reinterpret_cast<std::uintptr_t>(pointer));
}

}  // namespace

// The device-list events of one run of the notification worker. The worker
// holds it by shared_ptr, so it outlives the manager when the worker does.
class SystemManager::NotificationQueue {
public:
    void Push(Notification notification) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(notification));
        }
        wake_.notify_one();
    }

    // Waits for an event or the stop request. Every queued event is handed
    // out before the stop is honoured; false once stopped and empty.
    bool TryPop(Notification& notification) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopRequested_ || !queue_.empty(); });
        if (queue_.empty()) {
            return false;
        }
        notification = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }

    void RequestStop() {
        {
            std::lock_guard lock(mutex_);
            stopRequested_ = true;
        }
        wake_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Notification> queue_;
    bool stopRequested_ = false;
};

// The applications' device-list callbacks, keyed and walked by address.
class SystemManager::HandlerRegistry {
public:
    using Handler = std::shared_ptr<RegisteredDeviceListChangeHandler>;

    void Set(const Handler& handler) {
        Threading::LockGuard lock(mutex_);
        handlers_[Key(handler->Callback())] = handler;
    }

    // Returns once the callback is not being called on another thread: no
    // call of it comes after this.
    void Erase(ZORV_DeviceListChangeCallback callback) {
        {
            Threading::LockGuard lock(mutex_);
            handlers_.erase(Key(callback));
        }
        calls_.WaitUntilNotCalled(Key(callback));
    }

    // Calls every handler with the device's record, without holding the
    // lock (a callback may call any ZORV_ function). The walk goes over a
    // copy and looks each handler up again just before its call, so a
    // callback may register or unregister handlers, and an unregistered
    // callback is not called once Erase has returned.
    void Deliver(ZORV_DeviceListChange change, const Discovery::IDiscoveredDevice& device) {
        std::map<std::uintptr_t, Handler> snapshot;
        {
            Threading::LockGuard lock(mutex_);
            snapshot = handlers_;
        }
        for (const auto& [key, handler] : snapshot) {
            DeliverTo(handler, change, device);
        }
    }

    // Calls one handler, unless it has been unregistered or replaced since
    // its caller looked (a registration's replay of the list, say); an Erase
    // on another thread waits for the call.
    void DeliverTo(const Handler& handler, ZORV_DeviceListChange change, const Discovery::IDiscoveredDevice& device) {
        const std::uintptr_t key = Key(handler->Callback());
        const Threading::CallbackCalls::Call call(calls_, key);
        {
            Threading::LockGuard lock(mutex_);
            const auto current = handlers_.find(key);
            if (current == handlers_.end() || current->second != handler) {
                return;
            }
        }
        handler->Notify(change, device.GetDeviceInfo());
    }

private:
    static std::uintptr_t Key(ZORV_DeviceListChangeCallback callback) {
        return reinterpret_cast<std::uintptr_t>(callback);
    }

    std::recursive_mutex mutex_;
    std::map<std::uintptr_t, Handler> handlers_;
    Threading::CallbackCalls calls_;
};

SystemManager::SystemManager(std::shared_ptr<Settings::ISettingsService> settings,
                             std::shared_ptr<Logging::ILoggingService> logging,
                             std::shared_ptr<Discovery::IDeviceDiscovery> deviceDiscovery,
                             std::shared_ptr<Discovery::IEthernetDiscovery> ethernetDiscovery,
                             std::shared_ptr<Transport::ITransportProvider> transportProvider,
                             std::shared_ptr<Devices::IQelDeviceFactory> deviceFactory,
                             std::shared_ptr<Simulation::ISimulationProvider> simulationProvider,
                             std::shared_ptr<Utilities::IStringUtilities> stringUtilities,
                             std::shared_ptr<FileSystem::IFileSystem> /*fileSystem*/)
    : handlers_(std::make_shared<HandlerRegistry>()),
      deviceDiscovery_(std::move(deviceDiscovery)),
      ethernetDiscovery_(std::move(ethernetDiscovery)),
      logger_(logging),
      logging_(std::move(logging)),
      settings_(std::move(settings)),
      transportProvider_(std::move(transportProvider)),
      deviceFactory_(std::move(deviceFactory)),
      simulationProvider_(std::move(simulationProvider)),
      stringUtilities_(std::move(stringUtilities)),
      queue_(std::make_shared<NotificationQueue>()) {}

SystemManager::~SystemManager() {
    // Nothing to report to anyone from a destructor; a refused shutdown has
    // logged its reason.
    (void)ShutdownInternal();
    // Stop a worker that never ran the shutdown steps (start-up refused
    // after it started cannot happen, but the thread must not outlive us
    // attached to this object).
    StopNotificationWorker();
}

void SystemManager::Log(LogLevel level, const std::string& text) {
    // A line that cannot be logged has nowhere else to go.
    (void)AddTextToLog(level, Logging::LogCategory::Internal, text);
}

ResultCode SystemManager::Startup(const std::optional<std::string>& settings) {
    switch (state_.load()) {
        case State::ShuttingDown:
            Log(LogLevel::Error, "Unable to startup: Shut down in progress");
            return ResultCode::Fail;
        case State::Starting:
            Log(LogLevel::Error, "Unable to startup: Already in progress");
            return ResultCode::Fail;
        case State::Started:
            Log(LogLevel::Warning, "Startup request ignored: Already started");
            return ResultCode::AlreadyStarted;
        case State::Stopped:
            break;
    }
    if (!logging_ || !settings_) {
        return ResultCode::Fail;
    }
    state_ = State::Starting;
    if (settings) {
        settings_->Initialize(*settings);
    }
    settings_->Start();
    logging_->Start();
    Log(LogLevel::Information,
        settings ? "Startup(" + BoundedAndQuoted(*settings) + ")" : std::string("Startup(nullptr)"));
    // Values the settings passed over, logged once logging reads its settings.
    for (const auto& warning : settings_->TakeStartWarnings()) {
        Log(LogLevel::Warning, warning);
    }

    try {
        auto handleManager = std::make_shared<HandleManager>();
        Threading::LockGuard lock(handleMutex_);
        handleManager_ = std::move(handleManager);
    } catch (const std::bad_alloc&) {
        Log(LogLevel::Error, "Unable to startup: Failed to instantiate handle manager");
        state_ = State::Stopped;
        return ResultCode::Fail;
    }

    StartNotificationWorker();

    if (deviceDiscovery_) {
        deviceDiscovery_->Initialize(this);
        deviceDiscovery_->Start();
        if (simulationProvider_) {
            simulationProvider_->Initialize(this);
        }
    }
    Log(LogLevel::Information, "System started");
    state_ = State::Started;
    return ResultCode::Success;
}

void SystemManager::StartNotificationWorker() {
    auto queue = std::make_shared<NotificationQueue>();
    {
        std::lock_guard lock(queueOwnerMutex_);
        queue_ = queue;
    }
    worker_.Initialize(logger_, "device list notifications");
    // The body holds the queue and the registry itself and never reaches
    // this object.
    const bool started = worker_.Start([queue, handlers = handlers_](Threading::WorkerContext& context) {
        context.NotifyWorkerEntered();
        Notification notification;
        while (queue->TryPop(notification)) {
            handlers->Deliver(notification.change, *notification.device);
            notification = {};
        }
        context.NotifyWorkerExited();
    });
    Log(started ? LogLevel::Information : LogLevel::Error,
        started ? "Notification process started" : "Notification process failed to start");
}

void SystemManager::StopNotificationWorker() {
    std::shared_ptr<NotificationQueue> queue;
    {
        std::lock_guard lock(queueOwnerMutex_);
        queue = queue_;
    }
    // Wakes an idle worker at once; it delivers what is queued, then ends.
    queue->RequestStop();
    worker_.Shutdown();
}

ResultCode SystemManager::Shutdown() {
    Log(LogLevel::Information, "Shutdown()");
    // The refusals are logged by the steps; the caller always gets 0.
    (void)ShutdownInternal();
    return ResultCode::Success;
}

ResultCode SystemManager::ShutdownInternal() {
    switch (state_.load()) {
        case State::Stopped:
            return ResultCode::Success;
        case State::Starting:
            Log(LogLevel::Error, "Unable to shutdown: Startup in progress");
            return ResultCode::Fail;
        case State::ShuttingDown:
            Log(LogLevel::Error, "Unable to shutdown: Already in progress");
            return ResultCode::Fail;
        case State::Started:
            break;
    }
    state_ = State::ShuttingDown;
    // Before anything below waits for a callback (a worker's stop, a
    // device's close): a callback waiting for a device, without limit for
    // one that stopped answering, say, returns with 16 at once, whichever
    // device's close would otherwise free it and in whatever order the
    // devices are closed.
    EndEveryWait();

    if (worker_.IsStarted()) {
        StopNotificationWorker();
        Log(LogLevel::Information, "Notification process stopped");
    }
    if (simulationProvider_) {
        simulationProvider_->Shutdown();
    }
    if (deviceDiscovery_) {
        deviceDiscovery_->Stop();
    }
    CloseAllHandledQelDevices();
    ReleaseUnhandledDevices();
    {
        // The list holds its devices, so they outlive discovery's Stop until
        // here (and any queued event) and leave the log at this point.
        Threading::LockGuard lock(discoveredMutex_);
        discoveredDevices_.clear();
    }
    {
        Threading::LockGuard lock(handleMutex_);
        handleManager_.reset();
    }
    // What the closes handed off ends once its thread is done: a worker a
    // close could not wait for (its callback was closing a device in a ring
    // with that close, or its own), a stream let go while one of its threads
    // was inside it. Nothing of it may still run once the shutdown has
    // returned (the library may be unloaded next).
    Threading::HandedOffWork::WaitUntilEnded();
    Log(LogLevel::Information, "System shutdown complete");
    logging_->Stop();
    settings_->Stop();
    state_ = State::Stopped;
    return ResultCode::Success;
}

void SystemManager::EndEveryWait() {
    {
        Threading::LockGuard lock(createdMutex_);
        for (const auto& [top, family] : createdFamilies_) {
            family.device->EndWaits();
            for (const auto& [name, child] : family.children) {
                child->EndWaits();
            }
        }
    }
    Threading::LockGuard lock(anonymousMutex_);
    for (const auto& device : anonymousDevices_) {
        device->EndWaits();
    }
}

ResultCode SystemManager::AddTextToLog(Logging::LogLevel level, Logging::LogCategory category,
                                       const std::string& message) {
    if (state_.load() == State::Stopped) {
        return ResultCode::StartRequired;
    }
    if (!logger_) {
        return ResultCode::Fail;
    }
    return logger_->AddTextToLog(level, category, message);
}

ResultCode SystemManager::UpdateSystemSettings(const std::string& settingsText) {
    if (state_.load() == State::Stopped) {
        return ResultCode::StartRequired;
    }
    if (!settings_) {
        return ResultCode::Fail;
    }
    return settings_->UpdateSystemSettings(settingsText);
}

ResultCode SystemManager::RegisterLoggingHandler(ZORV_LoggingCallback callback, ZORV_LogLevel level,
                                                 ZORV_LogCategoryFilter categoryFilter, unsigned userData) {
    if (!logging_) {
        return ResultCode::Fail;
    }
    return logging_->RegisterLoggingHandler(callback, level, categoryFilter, userData);
}

ResultCode SystemManager::UnregisterLoggingHandler(ZORV_LoggingCallback callback) {
    if (!logging_) {
        return ResultCode::Fail;
    }
    return logging_->UnregisterLoggingHandler(callback);
}

ResultCode SystemManager::CreateSimulation(const std::string& description) {
    if (state_.load() != State::Started) {
        return ResultCode::StartRequired;
    }
    if (!simulationProvider_) {
        return ResultCode::Fail;
    }
    return simulationProvider_->CreateSimulation(description);
}

ResultCode SystemManager::RemoveSimulation(const std::string& description) {
    if (state_.load() != State::Started) {
        return ResultCode::StartRequired;
    }
    if (!simulationProvider_) {
        return ResultCode::Fail;
    }
    return simulationProvider_->RemoveSimulation(description);
}

ResultCode SystemManager::DiscoverEthernetDeviceInfo(std::string host1, std::string host2, int portNumber,
                                                     unsigned openTimeoutMicroseconds,
                                                     ZORV_DeviceInfo* deviceInfoArray,
                                                     std::uint16_t deviceInfoArrayLength,
                                                     std::uint16_t* numberOfItemsDiscovered) {
    if (state_.load() != State::Started) {
        return ResultCode::StartRequired;
    }
    if (!ethernetDiscovery_) {
        return ResultCode::Fail;
    }
    return ethernetDiscovery_->DiscoverEthernetDeviceInfo(std::move(host1), std::move(host2), portNumber,
                                                          openTimeoutMicroseconds, deviceInfoArray,
                                                          deviceInfoArrayLength, numberOfItemsDiscovered);
}

// ---- Device list ------------------------------------------------------------

std::vector<std::shared_ptr<Discovery::IDiscoveredDevice>> SystemManager::DiscoveredSnapshot() {
    Threading::LockGuard lock(discoveredMutex_);
    return discoveredDevices_;
}

ResultCode SystemManager::GetDeviceListItemCount(std::uint16_t& count) {
    Log(LogLevel::Information, "GetDeviceListItemCount(...)");
    if (state_.load() != State::Started) {
        return ResultCode::StartRequired;
    }
    if (deviceDiscovery_) {
        // A count that misses a device found just now is no worse than one
        // read a moment earlier: the pass's own failure does not matter here.
        (void)deviceDiscovery_->RequestDiscovery(std::nullopt, nullptr);
    }
    Threading::LockGuard lock(discoveredMutex_);
    count = static_cast<std::uint16_t>(std::min<std::size_t>(discoveredDevices_.size(), UINT16_MAX));
    return ResultCode::Success;
}

ResultCode SystemManager::GetDeviceListItems(std::uint16_t sourceStartIndex, std::uint16_t numberOfItems,
                                             ZORV_DeviceInfo* destination, std::uint16_t* numberOfItemsCopied) {
    Log(LogLevel::Information, "GetDeviceListItems(sourceStartIndex=" + std::to_string(sourceStartIndex) +
                                   ", numberOfItemsToCopy=" + std::to_string(numberOfItems) +
                                   ", pDestinationBuffer=" + AddressText(destination) +
                                   ", pNumberOfItemsCopied=" + AddressText(numberOfItemsCopied) + ")");
    if (state_.load() != State::Started) {
        return ResultCode::StartRequired;
    }
    if (destination == nullptr || numberOfItemsCopied == nullptr) {
        return ResultCode::InvalidArgument;
    }
    Threading::LockGuard lock(discoveredMutex_);
    std::uint16_t copied = 0;
    for (std::size_t index = sourceStartIndex; index < discoveredDevices_.size() && copied < numberOfItems;
         ++index) {
        destination[copied++] = discoveredDevices_[index]->GetDeviceInfo();
    }
    *numberOfItemsCopied = copied;
    return ResultCode::Success;
}

ResultCode SystemManager::RegisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback callback,
                                                          std::uint32_t userData) {
    Log(LogLevel::Information, "RegisterDeviceListChangeHandler(handlerFn=" + AddressText(callback) +
                                   ", userData=" + std::to_string(userData) + ")");
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    std::shared_ptr<RegisteredDeviceListChangeHandler> handler;
    try {
        handler = std::make_shared<RegisteredDeviceListChangeHandler>(callback, userData, stringUtilities_);
        handlers_->Set(handler);
    } catch (const std::bad_alloc&) {
        return ResultCode::AllocationError;
    }
    // Replayed from a copy taken under the lock, not with the lock held: a
    // callback that starts a discovery must not hold up a pass that needs
    // the lock to report its devices.
    for (const auto& device : DiscoveredSnapshot()) {
        handlers_->DeliverTo(handler, ZORV_DeviceListChange_DeviceAdded, *device);
    }
    return ResultCode::Success;
}

ResultCode SystemManager::UnregisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback callback) {
    Log(LogLevel::Information, "UnregisterDeviceListChangeHandler(handlerFn=" + AddressText(callback) + ")");
    if (callback == nullptr) {
        return ResultCode::InvalidArgument;
    }
    handlers_->Erase(callback);
    return ResultCode::Success;
}

void SystemManager::AddDiscoveredDevice(std::shared_ptr<Discovery::IDiscoveredDevice> device) {
    if (!device) {
        return;
    }
    {
        Threading::LockGuard lock(discoveredMutex_);
        if (std::find(discoveredDevices_.begin(), discoveredDevices_.end(), device) != discoveredDevices_.end()) {
            return;
        }
        discoveredDevices_.push_back(device);
    }
    EnqueueNotification({ZORV_DeviceListChange_DeviceAdded, std::move(device)});
}

void SystemManager::RemoveDiscoveredDevice(std::shared_ptr<Discovery::IDiscoveredDevice> device) {
    {
        Threading::LockGuard lock(discoveredMutex_);
        const auto found = std::find(discoveredDevices_.begin(), discoveredDevices_.end(), device);
        if (found == discoveredDevices_.end()) {
            return;
        }
        discoveredDevices_.erase(found);
    }
    EnqueueNotification({ZORV_DeviceListChange_DeviceRemoved, std::move(device)});
}

void SystemManager::EnqueueNotification(Notification notification) {
    std::shared_ptr<NotificationQueue> queue;
    {
        std::lock_guard lock(queueOwnerMutex_);
        queue = queue_;
    }
    queue->Push(std::move(notification));
}

// ---- Opening ------------------------------------------------------------------

std::string SystemManager::GetDisplayDeviceAndTransportNames(const std::string& deviceString,
                                                             const std::string& channel,
                                                             const std::string& transport) {
    return Utilities::BoundedForLog(deviceString) +
           (channel.empty() ? std::string() : "-" + Utilities::BoundedForLog(channel)) + " on " +
           BoundedAndQuoted(transport);
}

Utilities::NamedValues SystemManager::ReadComponents(const std::string& text) const {
    Utilities::NamedValues values;
    if (stringUtilities_) {
        stringUtilities_->GetNamedValues(text, values);
    } else {
        Utilities::StringUtilities().GetNamedValues(text, values);
    }
    return values;
}

std::uint32_t SystemManager::Open(const std::string& device, const std::string& transport, ZORV_OperatingMode modes,
                                  ResultCode& result) {
    Log(LogLevel::Information, "Open(" + BoundedAndQuoted(device) + " on " + BoundedAndQuoted(transport) + ")");
    std::uint32_t handle = InvalidHandle;
    result = OpenInternal(device, transport, modes, handle);
    return handle;
}

ResultCode SystemManager::OpenInternal(const std::string& device, const std::string& transport,
                                       ZORV_OperatingMode modes, std::uint32_t& handle) {
    const auto components = ReadComponents(device);
    if (const auto bare = components.find(std::string()); bare != components.end()) {
        return OpenDevice(bare->second, transport, modes, handle);
    }
    const ResultCode result = OpenAnonymousDevice(transport, handle);
    if (result != ResultCode::Success) {
        handle = InvalidHandle;
    }
    return result;
}

ResultCode SystemManager::SplitDeviceId(const std::string& identifier, std::string& deviceString,
                                        std::string& channel) {
    const auto dash = identifier.rfind('-');
    if (dash == std::string::npos) {
        deviceString = identifier;
        channel.clear();
        return ResultCode::Success;
    }
    if (dash + 1 == identifier.size()) {
        Log(LogLevel::Error,
            "Unable to open transport for " + BoundedAndQuoted(identifier) +
                " - Expected logical channel number after " + BoundedAndQuoted("-"));
        return ResultCode::InvalidArgument;
    }
    deviceString = identifier.substr(0, dash);
    channel = identifier.substr(dash + 1);
    return ResultCode::Success;
}

ResultCode SystemManager::OpenDevice(const std::string& identifier, const std::string& transport,
                                     ZORV_OperatingMode modes, std::uint32_t& handle) {
    std::string deviceString;
    std::string channel;
    if (const ResultCode split = SplitDeviceId(identifier, deviceString, channel); split != ResultCode::Success) {
        handle = InvalidHandle;
        return split;
    }
    return OpenDevice(deviceString, channel, transport, modes, handle);
}

ResultCode SystemManager::OpenDevice(const std::string& deviceString, const std::string& channel,
                                     const std::string& transport, ZORV_OperatingMode modes, std::uint32_t& handle) {
    handle = InvalidHandle;
    if (state_.load() != State::Started) {
        return ResultCode::StartRequired;
    }
    // Once more when another controller answered where the device was
    // listed: the device list is corrected first.
    for (bool lookedAgain = false;; lookedAgain = true) {
        std::optional<ResultCode> opened = OpenDeviceOnce(deviceString, channel, transport, modes, handle, lookedAgain);
        if (opened) {
            return *opened;
        }
    }
}

std::optional<ResultCode> SystemManager::OpenDeviceOnce(const std::string& deviceString, const std::string& channel,
                                                        const std::string& transport, ZORV_OperatingMode modes,
                                                        std::uint32_t& handle, bool lookedAgain) {
    const std::string names = GetDisplayDeviceAndTransportNames(deviceString, channel, transport);
    const auto fail = [&](const std::string& tail) { Log(LogLevel::Error, "Open device (" + names + ") failed: " + tail); };
    const auto began = std::chrono::steady_clock::now();

    // Found and held in one step: the last close of this device cannot slip
    // in between and shut down what the new handle would map to.
    HeldDevice held;
    ResultCode result = ResultCode::DeviceNotFound;
    bool created = false;
    {
        Threading::LockGuard lock(createdMutex_);
        result = GetCreatedQelDevice(deviceString, channel, held.device, &created);
        if (held.device) {
            Hold(held);
        }
    }
    if (!held.device && !created) {
        bool channelMissing = false;
        result = CreateDevice(deviceString, channel, modes, held, channelMissing);
        if (!held.device && !channelMissing) {
            result = DiscoverDevice(deviceString, channel,
                                    transport.empty() ? std::nullopt : std::optional<std::string>(transport), modes,
                                    held, channelMissing);
        }
    }
    // A controller not found, or not connected, for want of a thread (its
    // stream's reader, the device list's probe, its status polling) is not
    // missing nor failing: told as what it lacked.
    const auto refusedThread = [&] {
        const auto unmade = Threading::WorkerThread::UnmadeSince(began);
        if (unmade) {
            fail("the system refused a thread (" + *unmade + "), error code " + CodeText(ResultCode::AllocationError));
        }
        return unmade.has_value();
    };
    if (!held.device) {
        if (refusedThread()) {
            return ResultCode::AllocationError;
        }
        fail("Error code " + CodeText(result));
        return result;
    }

    if (held.holdResult != ResultCode::Success || held.handle == InvalidHandle) {
        if (held.holdResult == ResultCode::NotInitialized) {
            fail("Handle manager not available");
            result = ResultCode::Fail;
        } else if (held.holdResult != ResultCode::Success) {
            fail("Unable to allocate new handle, error code " + CodeText(held.holdResult));
            result = held.holdResult;
        } else {
            fail("No free device handles");
            result = ResultCode::NoFreeHandles;
        }
        CloseInternal(held.device);
        return result;
    }

    if (const ResultCode modesResult = held.device->SetOperatingModes(modes); modesResult != ResultCode::Success) {
        // The connect gives 2 only for a controller that reports another
        // serial number (it has been sent nothing more).
        const bool anotherController = modesResult == ResultCode::DeviceNotFound;
        const auto info = held.device->GetDeviceInfo();
        const bool refused = !anotherController && refusedThread();
        if (!refused && (!anotherController || lookedAgain)) {
            fail("Unable to set operating modes, error code " + CodeText(modesResult) + OpenFailureCause(modesResult));
        }
        DeallocateQelModuleHandle(held.handle);
        CloseInternal(held.device);
        if (refused) {
            return ResultCode::AllocationError;
        }
        if (anotherController && !lookedAgain && info) {
            // The device holds the stream: let go, the port is free for the
            // passes.
            held.device.reset();
            LookAgainForDevice(*info, transport);
            return std::nullopt;
        }
        return modesResult;
    }

    if (const ResultCode channels = AllocateSubchannelHandles(held.device, held.handle);
        channels != ResultCode::Success) {
        fail("Unable to allocate new sub channel handle, error code " + CodeText(channels));
        (void)CloseInternal(held.handle);
        return channels;
    }
    handle = held.handle;
    return ResultCode::Success;
}

void SystemManager::Hold(HeldDevice& held) {
    Threading::LockGuard lock(handleMutex_);
    if (!handleManager_) {
        // Only between shutdown and start-up; reported as its own failure.
        held.holdResult = ResultCode::NotInitialized;
        return;
    }
    std::uint32_t handle = InvalidHandle;
    held.holdResult = handleManager_->Allocate(handle);
    if (held.holdResult != ResultCode::Success || handle == InvalidHandle) {
        return;
    }
    handles_[handle] = held.device;
    held.handle = handle;
    held.device->AcceptCallbackRegistrations();
    // A shutdown under way has ended every wait under this same lock
    // (EndEveryWait): a device handed out after that keeps them ended.
    if (state_.load() == State::ShuttingDown) {
        held.device->EndWaits();
    } else {
        held.device->ResumeWaits();
    }
}

ResultCode SystemManager::GetCreatedQelDevice(const std::string& deviceString, const std::string& channel,
                                              std::shared_ptr<Devices::IQelDevice>& device, bool* created) {
    const std::string call = "GetCreatedQelDevice(deviceId=" + BoundedAndQuoted(deviceString) +
                             ", logicalChannelNumber=" + BoundedAndQuoted(channel);
    ResultCode result = ResultCode::Fail;
    device.reset();
    {
        Threading::LockGuard lock(createdMutex_);
        const auto found = FindCreated(deviceString);
        if (created != nullptr) {
            *created = found != nullptr;
        }
        if (found) {
            if (channel.empty()) {
                device = found;
            } else {
                if (const auto number = ParseChannelNumber(channel)) {
                    auto* parent = dynamic_cast<Devices::IGetLogicalChild*>(found.get());
                    if (parent != nullptr && *number >= 0) {
                        device = parent->GetLogicalChild(static_cast<std::uint32_t>(*number));
                    }
                } else {
                    Log(LogLevel::Information, call + ") [Unable to retrieve logical child]");
                }
            }
        }
    }
    if (device) {
        result = ResultCode::Success;
    }
    Log(LogLevel::Information, call + ") [Returned " + GetResultCodeDisplayText(result) + "]");
    return result;
}

std::shared_ptr<Discovery::IDiscoveredDevice> SystemManager::GetDiscoveredDevice(const std::string& deviceString) {
    for (const auto& discovered : discoveredDevices_) {
        if (discovered->GetDeviceString() == deviceString) {
            return discovered;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<Discovery::IDiscoveredDevice>> SystemManager::GetChildrenOfDiscoveredDevice(
    const std::string& deviceString) {
    std::vector<std::shared_ptr<Discovery::IDiscoveredDevice>> children;
    for (const auto& discovered : discoveredDevices_) {
        const auto& parent = discovered->GetParentDeviceString();
        if (parent && *parent == deviceString) {
            children.push_back(discovered);
        }
    }
    return children;
}

ResultCode SystemManager::RequestStream(StreamRequest& request,
                                        std::shared_ptr<Transport::DataStreams::IDataStream>& stream) {
    request.releaseCount = transportProvider_->GetDiscoveryReleaseCount();
    const ResultCode result =
        transportProvider_->RequestDataStream(StreamFilter, request.components, StreamMode, stream);
    request.refused = result == ResultCode::SharingModeNotAvailable;
    return result;
}

bool SystemManager::AwaitDiscovery(const StreamRequest& request, std::chrono::steady_clock::time_point deadline) {
    return request.refused &&
           transportProvider_->AwaitDiscoveryRelease(request.components, request.releaseCount, deadline);
}

ResultCode SystemManager::CreateDevice(const std::string& deviceString, const std::string& channel,
                                       ZORV_OperatingMode modes, HeldDevice& held, bool& channelMissing) {
    // The probe ends soon. It is waited for without the discovered-device
    // lock (its pass reports under it), as long as for a pass.
    const auto deadline = DiscoveryWaitDeadline();
    while (true) {
        StreamRequest request;
        const ResultCode result = CreateDeviceOnce(deviceString, channel, modes, held, channelMissing, request);
        if (!AwaitDiscovery(request, deadline)) {
            return result;
        }
    }
}

ResultCode SystemManager::CreateDeviceOnce(const std::string& deviceString, const std::string& channel,
                                           ZORV_OperatingMode modes, HeldDevice& held, bool& channelMissing,
                                           StreamRequest& request) {
    Threading::LockGuard discoveredLock(discoveredMutex_);
    const std::string call = "CreateDevice(deviceId=" + BoundedAndQuoted(deviceString) +
                             ", logicalChannelNumber=" + BoundedAndQuoted(channel);
    const auto report = [&](const std::string& tail, ResultCode result) {
        Log(LogLevel::Information, call + ") [" + tail + " - Returned " + GetResultCodeDisplayText(result) + "] ");
        return result;
    };

    auto root = GetDiscoveredDevice(deviceString);
    if (!root) {
        return report("Device not discovered", ResultCode::DeviceNotFound);
    }
    if (const auto& parent = root->GetParentDeviceString()) {
        root = GetDiscoveredDevice(*parent);
        if (!root) {
            return report("Parent device not discovered", ResultCode::DeviceNotFound);
        }
    }
    const std::string& rootString = root->GetDeviceString();

    // Another open may have made it since the caller looked: never make a
    // device twice (a second object would hold the stream that closing the
    // first one's handles is meant to release). A device of the same string
    // still shutting down is waited for: its last messages go out before
    // the new device's first.
    while (true) {
        {
            Threading::LockGuard createdLock(createdMutex_);
            if (createdFamilies_.contains(rootString)) {
                const ResultCode result = GetCreatedQelDevice(deviceString, channel, held.device);
                if (result != ResultCode::Success) {
                    channelMissing = true;
                    return report("Unable to GetCreatedQelDevice", result);
                }
                Hold(held);
                return ResultCode::Success;
            }
            std::lock_guard closingLock(closingMutex_);
            if (closing_.count(rootString) == 0) {
                break;
            }
        }
        std::unique_lock closingLock(closingMutex_);
        closingEnded_.wait(closingLock, [&] { return closing_.count(rootString) == 0; });
    }

    const auto children = GetChildrenOfDiscoveredDevice(rootString);
    std::shared_ptr<Transport::DataStreams::IDataStream> stream;
    if (!transportProvider_) {
        return report("Unable to obtain data stream", ResultCode::Fail);
    }
    request.components = ReadComponents(root->GetTransportString());
    if (const ResultCode result = RequestStream(request, stream); result != ResultCode::Success || !stream) {
        return report("Unable to obtain data stream", result == ResultCode::Success ? ResultCode::Fail : result);
    }

    Threading::LockGuard createdLock(createdMutex_);
    std::vector<std::pair<std::string, std::shared_ptr<Devices::IQelDevice>>> made;
    // What an open that fails here made is shut down (no final close: the
    // controller was never connected) and its stream given back.
    const auto undo = [&] {
        if (const auto found = createdFamilies_.find(rootString);
            found != createdFamilies_.end() && !made.empty() && found->second.device == made.front().second) {
            createdFamilies_.erase(found);
        }
        for (auto entry = made.rbegin(); entry != made.rend(); ++entry) {
            entry->second->ShutdownDevice(false);
        }
        transportProvider_->ReleaseDataStream(stream);
    };

    ResultCode result = ResultCode::Success;
    auto device = CreateQelDevice(*root, modes, stream, result);
    if (!device) {
        undo();
        return report("Unable to create device", result);
    }
    made.emplace_back(rootString, device);
    if (root->IsSimulated()) {
        SetSimulatedDataStream(rootString, stream);
    }
    std::map<std::string, std::shared_ptr<Devices::IQelDevice>> childDevices;
    for (const auto& child : children) {
        auto childDevice = CreateQelDevice(*child, modes, stream, result);
        if (root->IsSimulated()) {
            SetSimulatedDataStream(child->GetDeviceString(), stream);
        }
        if (!childDevice) {
            undo();
            return report("Unable to create child device", result);
        }
        made.emplace_back(child->GetDeviceString(), childDevice);
        childDevices[child->GetDeviceString()] = childDevice;
    }

    createdFamilies_[rootString] = CreatedFamily{device, childDevices};
    if (auto* parent = dynamic_cast<Devices::ISetLogicalChildren*>(device.get())) {
        parent->SetLogicalChildren(childDevices);
    }
    result = GetCreatedQelDevice(deviceString, channel, held.device);
    if (result != ResultCode::Success) {
        channelMissing = true;
        undo();
        return report("Unable to GetCreatedQelDevice", result);
    }
    Hold(held);
    return ResultCode::Success;
}

std::shared_ptr<Devices::IQelDevice> SystemManager::CreateQelDevice(
    const Discovery::IDiscoveredDevice& discovered, ZORV_OperatingMode modes,
    const std::shared_ptr<Transport::DataStreams::IDataStream>& stream, ResultCode& result) {
    if (!deviceFactory_) {
        result = ResultCode::Fail;
        return nullptr;
    }
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfo;
    if (const auto cached = discovered.GetCachedHardwareInfo()) {
        hardwareInfo = std::make_shared<ZORV_HardwareInfo>(*cached);
    }
    result = ResultCode::Fail;
    auto device = deviceFactory_->Create(std::make_shared<ZORV_DeviceInfo>(discovered.GetDeviceInfo()),
                                         discovered.GetDeviceAddress(), stream, stream, modes, hardwareInfo, result);
    if (result != ResultCode::Success) {
        return nullptr;
    }
    if (!device) {
        result = ResultCode::Fail;
    }
    return device;
}

void SystemManager::SetSimulatedDataStream(const std::string& deviceString,
                                           const std::shared_ptr<Transport::DataStreams::IDataStream>& stream) {
    std::shared_ptr<Simulation::ISimulatedQelDevice> simulated;
    auto simulatedStream = std::dynamic_pointer_cast<Transport::DataStreams::SimulatedDataStream>(stream);
    if (simulationProvider_ && simulatedStream &&
        simulationProvider_->GetSimulation(deviceString, simulated) == ResultCode::Success && simulated) {
        simulated->SetDataStream(std::move(simulatedStream));
        return;
    }
    // Nothing answers on the stream then; the open goes on and its connect
    // sequence reports what is missing.
    Log(LogLevel::Information, "SetSimulatedDataStream(deviceId=" + BoundedAndQuoted(deviceString) +
                                   ") [Simulated device not found - Skipped]");
}

void SystemManager::LookAgainForDevice(const ZORV_DeviceInfo& followed, const std::string& callerTransport) {
    const std::string deviceString(followed.device, strnlen(followed.device, sizeof(followed.device)));
    const std::string listedOn(followed.transport, strnlen(followed.transport, sizeof(followed.transport)));
    Log(LogLevel::Information, "Another controller answers for " + Utilities::BoundedForLog(deviceString) + " on " +
                                   BoundedAndQuoted(listedOn) + ": looking for the device again");
    // The record that led the open there goes (reported once): whatever
    // answers there now is listed by the passes below.
    std::shared_ptr<Discovery::IDiscoveredDevice> stale;
    {
        Threading::LockGuard lock(discoveredMutex_);
        for (const auto& discovered : discoveredDevices_) {
            if (discovered->GetDeviceString() == deviceString && discovered->GetTransportString() == listedOn) {
                stale = discovered;
                break;
            }
        }
    }
    if (stale) {
        RemoveDiscoveredDevice(stale);
    }
    if (!deviceDiscovery_) {
        return;
    }
    // The listed transport too, so that discovery's own records of it are
    // brought up to date; then the connections it searches and the one the
    // caller named. A pass that fails only finds less.
    (void)deviceDiscovery_->RequestDiscovery(listedOn, nullptr);
    (void)deviceDiscovery_->RequestDiscovery(std::nullopt, nullptr);
    if (!callerTransport.empty() && callerTransport != listedOn) {
        (void)deviceDiscovery_->RequestDiscovery(callerTransport, nullptr);
    }
}

ResultCode SystemManager::DiscoverDevice(const std::string& deviceString, const std::string& channel,
                                         const std::optional<std::string>& transport, ZORV_OperatingMode modes,
                                         HeldDevice& held, bool& channelMissing) {
    const std::string call = "DiscoverDevice(deviceId=" + BoundedAndQuoted(deviceString) +
                             ", logicalChannelNumber=" + BoundedAndQuoted(channel) +
                             ", transportStr=" + BoundedAndQuoted(transport.value_or("<nullopt>"));
    Log(LogLevel::Information, call + ")");
    const ResultCode found =
        deviceDiscovery_ ? deviceDiscovery_->RequestDiscovery(transport, nullptr) : ResultCode::Fail;
    if (found != ResultCode::Success) {
        Log(LogLevel::Information, call + ") [Foreground discovery failed to find device - Returned " +
                                       GetResultCodeDisplayText(found) + "]");
        return found;
    }
    const ResultCode result = CreateDevice(deviceString, channel, modes, held, channelMissing);
    Log(LogLevel::Information, call + ") [" +
                                   (result == ResultCode::Success ? "" : "CreateDevice failed to create device - ") +
                                   "Returned " + GetResultCodeDisplayText(result) + "]");
    return result;
}

ResultCode SystemManager::AllocateSubchannelHandles(const std::shared_ptr<Devices::IQelDevice>& device,
                                                    std::uint32_t deviceHandle) {
    auto* owner = dynamic_cast<Devices::IGetSubchannelObjects*>(device.get());
    if (owner == nullptr) {
        return ResultCode::Success;
    }
    std::vector<Devices::SubchannelInfo> list;
    // A failure gives back the handles handed out so far.
    const auto undo = [&](ResultCode result) {
        for (const auto& entry : list) {
            DeallocateQelModuleHandle(entry.handle);
        }
        return result;
    };
    for (const auto& subchannel : owner->GetSubchannelObjects()) {
        std::byte number{0};
        if (!subchannel ||
            !Utilities::QelMessageUtilities(subchannel.get(), nullptr).GetChannelIdentAddressedLogicalChannelNumber(
                number)) {
            return undo(ResultCode::InternalError);
        }
        Threading::LockGuard lock(handleMutex_);
        std::uint32_t handle = InvalidHandle;
        const ResultCode result = handleManager_ ? handleManager_->Allocate(handle) : ResultCode::Fail;
        if (result != ResultCode::Success || handle == InvalidHandle) {
            return undo(result == ResultCode::Success ? ResultCode::NoFreeHandles : result);
        }
        handles_[handle] = subchannel;
        list.push_back({static_cast<std::uint8_t>(number), handle});
    }
    Threading::LockGuard lock(subchannelMutex_);
    subchannelHandles_[deviceHandle] = std::move(list);
    return ResultCode::Success;
}

ResultCode SystemManager::OpenAnonymousDevice(const std::string& transport, std::uint32_t& handle) {
    // The handle manager exists only while started.
    if (state_.load() != State::Started) {
        return ResultCode::StartRequired;
    }
    if (transport.empty()) {
        return ResultCode::InvalidArgument;
    }
    std::shared_ptr<ZORV_DeviceInfo> info;
    try {
        info = std::make_shared<ZORV_DeviceInfo>();
    } catch (const std::bad_alloc&) {
        return ResultCode::AllocationError;
    }
    std::memset(info.get(), 0, sizeof(ZORV_DeviceInfo));
    info->deviceFamily = 0;
    info->deviceType = DI::AnonymousDeviceType;
    std::memcpy(info->transport, transport.data(), std::min(transport.size(), sizeof(info->transport) - 1));

    if (!transportProvider_ || !deviceFactory_) {
        return ResultCode::Fail;
    }
    std::shared_ptr<Transport::DataStreams::IDataStream> stream;
    // A discovery probe holding the connection is waited for, as in
    // CreateDevice.
    const auto deadline = DiscoveryWaitDeadline();
    StreamRequest request{ReadComponents(transport)};
    ResultCode requested = ResultCode::Fail;
    do {
        requested = RequestStream(request, stream);
    } while (AwaitDiscovery(request, deadline));
    if (requested != ResultCode::Success || !stream) {
        return requested == ResultCode::Success ? ResultCode::Fail : requested;
    }
    ResultCode result = ResultCode::Fail;
    auto device =
        deviceFactory_->Create(info, std::nullopt, stream, stream, ZORV_OperatingMode_Expert, nullptr, result);
    if (result != ResultCode::Success || !device) {
        transportProvider_->ReleaseDataStream(stream);
        return result == ResultCode::Success ? ResultCode::Fail : result;
    }

    // In the set before its handle exists: a close racing in through that
    // handle finds it there.
    {
        Threading::LockGuard lock(anonymousMutex_);
        anonymousDevices_.push_back(device);
        // As Hold: a shutdown under way has ended every wait.
        if (state_.load() == State::ShuttingDown) {
            device->EndWaits();
        }
    }
    {
        Threading::LockGuard lock(handleMutex_);
        std::uint32_t allocated = InvalidHandle;
        result = handleManager_ ? handleManager_->Allocate(allocated) : ResultCode::Fail;
        if (result != ResultCode::Success) {
            Log(LogLevel::Error, "Open anonymous device (" + Utilities::BoundedForLog(transport) +
                                     ") failed: Unable to allocate new handle, error code " + CodeText(result));
        } else if (allocated == InvalidHandle) {
            Log(LogLevel::Error,
                "Open anonymous device (" + Utilities::BoundedForLog(transport) + ") failed: No free device handles");
            result = ResultCode::NoFreeHandles;
        } else {
            handles_[allocated] = device;
            handle = allocated;
            return ResultCode::Success;
        }
    }
    {
        Threading::LockGuard lock(anonymousMutex_);
        std::erase(anonymousDevices_, device);
    }
    device->ShutdownDevice(false);
    transportProvider_->ReleaseDataStream(stream);
    return result;
}

// ---- Looking up and closing ------------------------------------------------------

void SystemManager::ReleaseUnhandledDevices() {
    // Devices no handle maps to any more (an open that failed half way, a
    // close that lost a race) still hold their streams in the transport
    // manager, which outlives this start-up: shut them down and give each
    // stream back, so that the next start-up finds none of them.
    std::map<std::string, CreatedFamily> left;
    {
        Threading::LockGuard lock(createdMutex_);
        left.swap(createdFamilies_);
    }
    // A family's children before its top device, as a close takes them.
    std::vector<std::shared_ptr<Devices::IQelDevice>> devices;
    for (const auto& [top, family] : left) {
        for (const auto& [name, child] : family.children) {
            devices.push_back(child);
        }
        devices.push_back(family.device);
    }
    std::vector<std::shared_ptr<Transport::DataStreams::IDataStream>> streams;
    for (const auto& device : devices) {
        if (auto stream = device->GetDataStream();
            stream && std::find(streams.begin(), streams.end(), stream) == streams.end()) {
            streams.push_back(std::move(stream));
        }
        device->ShutdownDevice(false);
    }
    if (transportProvider_) {
        for (const auto& stream : streams) {
            transportProvider_->ReleaseDataStream(stream);
        }
    }
}

ResultCode SystemManager::GetSubchannel(std::uint32_t deviceHandle, std::uint8_t channelNumber,
                                        std::uint32_t* channelHandle) {
    Log(LogLevel::Information, "GetSubchannel(" + HandleText(deviceHandle) +
                                   ", channelNumber=" + std::to_string(channelNumber) +
                                   ", hChannelHandle=" + AddressText(channelHandle) + ")");
    if (channelHandle == nullptr) {
        return ResultCode::InvalidArgument;
    }
    Threading::LockGuard lock(subchannelMutex_);
    const auto list = subchannelHandles_.find(deviceHandle);
    if (list == subchannelHandles_.end()) {
        return ResultCode::InvalidArgument;
    }
    for (const auto& entry : list->second) {
        if (entry.channelNumber == channelNumber) {
            *channelHandle = entry.handle;
            return ResultCode::Success;
        }
    }
    return ResultCode::InvalidArgument;
}

ResultCode SystemManager::GetCreatedModule(std::uint32_t handle, std::shared_ptr<Devices::IQelModule>& module) {
    if (state_.load() != State::Started) {
        return ResultCode::StartRequired;
    }
    Threading::LockGuard lock(handleMutex_);
    const auto found = handles_.find(handle);
    if (found == handles_.end() || !found->second) {
        module.reset();
        return ResultCode::InvalidHandle;
    }
    module = found->second;
    return ResultCode::Success;
}

ResultCode SystemManager::GetCreatedModuleForRegistration(std::uint32_t handle,
                                                          std::shared_ptr<Devices::IQelModule>& module,
                                                          std::uint64_t& registrationEnds) {
    Threading::LockGuard lock(handleMutex_);
    const ResultCode found = GetCreatedModule(handle, module);
    if (found == ResultCode::Success) {
        registrationEnds = module->GetCallbackRegistrationEnds();
    }
    return found;
}

ResultCode SystemManager::GetCreatedDevice(std::uint32_t handle, std::shared_ptr<Devices::IQelDevice>& device) {
    std::shared_ptr<Devices::IQelModule> module;
    const ResultCode result = GetCreatedModule(handle, module);
    device = std::dynamic_pointer_cast<Devices::IQelDevice>(module);
    if (result != ResultCode::Success) {
        return result;
    }
    return device ? ResultCode::Success : ResultCode::InvalidHandle;
}

ResultCode SystemManager::Close(std::uint32_t handle) {
    Log(LogLevel::Information, "Close(" + HandleText(handle) + ")");
    return CloseInternal(handle);
}

void SystemManager::CloseAllHandledQelDevices() {
    std::map<std::uint32_t, std::string> open;
    {
        Threading::LockGuard lock(handleMutex_);
        for (const auto& [handle, module] : handles_) {
            open[handle] = module ? module->GetUniqueId().value_or(std::string()) : std::string();
        }
    }
    for (const auto& [handle, uniqueId] : open) {
        const std::string handleText = HandleText(handle);
        Log(LogLevel::Warning, uniqueId.empty()
                                   ? "Device with handle " + handleText + " is still open: Closing now"
                                   : "Device " + uniqueId + " (handle " + handleText + ") is still open: Closing now");
        // A channel handle whose device went first answers 11 and is logged
        // by the close steps; the walk goes on.
        (void)Close(handle);
    }
    Threading::LockGuard lock(handleMutex_);
    handles_.clear();
}

ResultCode SystemManager::CloseInternal(std::uint32_t handle) {
    const auto state = state_.load();
    if (state != State::Started && state != State::ShuttingDown) {
        return ResultCode::StartRequired;
    }
    std::shared_ptr<Devices::IQelModule> module;
    {
        Threading::LockGuard lock(handleMutex_);
        if (const auto found = handles_.find(handle); found != handles_.end()) {
            module = found->second;
        }
    }
    if (!std::dynamic_pointer_cast<Devices::IQelDevice>(module)) {
        Log(LogLevel::Information,
            "Unable to close " + HandleText(handle) + ": Device handle does not represent an open device");
        return ResultCode::InvalidHandle;
    }
    if (!DeallocateQelModuleHandle(handle)) {
        // Another thread closed it between the look-up and here.
        Log(LogLevel::Information,
            "Unable to close " + HandleText(handle) + ": Device handle does not represent an open device");
        return ResultCode::InvalidHandle;
    }
    DeallocateSubchannelHandles(handle);
    // Waited for after the device has shut down (or the unit that stays up
    // has ended its waits), so that a callback blocked in a wait on it is
    // freed first.
    if (CloseInternal(module)) {
        module->SyncBytesWrittenAndWaitForCallbacksUnderWay();
    }
    Log(LogLevel::Information, "Closed " + HandleText(handle));
    return ResultCode::Success;
}

std::shared_ptr<Devices::IQelModule> SystemManager::DeallocateQelModuleHandle(std::uint32_t handle) {
    Threading::LockGuard lock(handleMutex_);
    const auto found = handles_.find(handle);
    if (found == handles_.end()) {
        return nullptr;
    }
    auto module = std::move(found->second);
    handles_.erase(found);
    if (module && handleManager_) {
        // The map and the manager are kept in step under this lock, so the
        // handle is in use there.
        (void)handleManager_->Deallocate(handle);
    }
    return module;
}

void SystemManager::DeallocateSubchannelHandles(std::uint32_t deviceHandle) {
    Threading::LockGuard lock(subchannelMutex_);
    const auto found = subchannelHandles_.find(deviceHandle);
    if (found == subchannelHandles_.end()) {
        return;
    }
    for (const auto& channel : found->second) {
        DeallocateQelModuleHandle(channel.handle);
    }
    subchannelHandles_.erase(found);
}

bool SystemManager::CloseInternal(const std::shared_ptr<Devices::IQelModule>& module) {
    // The family is the one made together, whatever the device list says
    // by now: a simulation removed under an open bay has taken the bay's
    // and the rack's records with it.
    CreatedFamily family;
    std::vector<std::string> closed;
    {
        // Decided once, under the locks under which an open takes its
        // handle (Hold): an open either holds the unit first (and nothing is
        // closed) or finds its registrations and waits ended, or its family
        // gone and makes a new one. The family's one stream is given back by
        // the close that takes the family out of the map, so once.
        Threading::LockGuard createdLock(createdMutex_);
        Threading::LockGuard handleLock(handleMutex_);
        if (IsQelModuleHandled(module.get())) {
            return false;
        }
        // Ended before the device shuts down, so that nothing it raises on
        // the way reaches a callback.
        module->EndCallbackRegistrations();
        const auto found = std::find_if(createdFamilies_.begin(), createdFamilies_.end(),
                                        [&](const auto& entry) { return entry.second.Has(module.get()); });
        if (found != createdFamilies_.end()) {
            const auto& [top, members] = *found;
            if (IsQelModuleHandled(members.device.get()) ||
                std::any_of(members.children.begin(), members.children.end(),
                            [this](const auto& child) { return IsQelModuleHandled(child.second.get()); })) {
                // Stays up for the rest of its family: its callers' waits
                // end here, as a shutdown would end them.
                module->EndWaits();
                return true;
            }
            closed.push_back(top);
            for (const auto& [name, child] : members.children) {
                closed.push_back(name);
            }
            family = std::move(found->second);
            createdFamilies_.erase(found);
            std::lock_guard closingLock(closingMutex_);
            closing_.insert(closed.begin(), closed.end());
        }
    }
    if (!family.device) {
        std::shared_ptr<Devices::IQelDevice> anonymous;
        {
            Threading::LockGuard lock(anonymousMutex_);
            const auto found = std::find_if(anonymousDevices_.begin(), anonymousDevices_.end(),
                                            [&](const auto& device) { return device.get() == module.get(); });
            if (found == anonymousDevices_.end()) {
                return true;
            }
            anonymous = *found;
            anonymousDevices_.erase(found);
        }
        auto stream = anonymous->GetDataStream();
        anonymous->ShutdownDevice(false);
        if (transportProvider_ && stream) {
            transportProvider_->ReleaseDataStream(stream);
        }
        return true;
    }
    CloseQelDeviceAndChildren(family, closed);
    return true;
}

bool SystemManager::CreatedFamily::Has(const Devices::IQelModule* module) const {
    return device.get() == module || std::any_of(children.begin(), children.end(), [module](const auto& child) {
               return child.second.get() == module;
           });
}

std::shared_ptr<Devices::IQelDevice> SystemManager::FindCreated(const std::string& deviceString) const {
    if (const auto family = createdFamilies_.find(deviceString); family != createdFamilies_.end()) {
        return family->second.device;
    }
    for (const auto& [top, family] : createdFamilies_) {
        if (const auto child = family.children.find(deviceString); child != family.children.end()) {
            return child->second;
        }
    }
    return nullptr;
}

bool SystemManager::IsQelModuleHandled(const Devices::IQelModule* module) {
    Threading::LockGuard lock(handleMutex_);
    return std::any_of(handles_.begin(), handles_.end(),
                       [module](const auto& entry) { return entry.second.get() == module; });
}

void SystemManager::CloseQelDeviceAndChildren(const CreatedFamily& family, const std::vector<std::string>& closed) {
    const auto stream = family.device->GetDataStream();
    // Whatever happens below, the names are free again at the end.
    struct ClosingEnds {
        SystemManager& manager;
        const std::vector<std::string>& names;
        ~ClosingEnds() {
            {
                std::lock_guard closingLock(manager.closingMutex_);
                for (const auto& name : names) {
                    if (const auto entry = manager.closing_.find(name); entry != manager.closing_.end()) {
                        manager.closing_.erase(entry);
                    }
                }
            }
            manager.closingEnded_.notify_all();
        }
    } const closingEnds{*this, closed};
    // A rack and its bays share one connection: once another controller
    // answered there for any of them, and none has found its own since (a
    // bay swapped within its rack), the close sends nothing there either
    // (no stop of updates, no goodbye).
    const auto anyMember = [&family](bool (Devices::IRefuseAnotherController::*answered)()) {
        return (*family.device.*answered)() ||
               std::any_of(family.children.begin(), family.children.end(),
                           [answered](const auto& child) { return (*child.second.*answered)(); });
    };
    if (anyMember(&Devices::IRefuseAnotherController::AnotherControllerAnswered) &&
        !anyMember(&Devices::IRefuseAnotherController::OwnControllerAnswers)) {
        family.device->RefuseController();
        for (const auto& [name, bay] : family.children) {
            bay->RefuseController();
        }
    }
    for (const auto& [name, bay] : family.children) {
        bay->ShutdownDevice(false);
    }
    family.device->ShutdownDevice(true);
    if (transportProvider_ && stream) {
        transportProvider_->ReleaseDataStream(stream);
    }
}

}  // namespace Corvelin::MotionControl
