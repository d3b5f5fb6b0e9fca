#include "core/systemmanager.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <new>
#include <sstream>
#include <utility>

#include "core/handlemanager.h"
#include "core/registereddevicelistchangehandler.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl {

namespace {

using Logging::LogLevel;

std::string Hex(std::uintptr_t value) {
    std::ostringstream text;
    text << "0x" << std::uppercase << std::hex << value;
    return text.str();
}

std::string HandleText(std::uint32_t handle) { return Hex(handle); }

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

    void Erase(ZORV_DeviceListChangeCallback callback) {
        Threading::LockGuard lock(mutex_);
        handlers_.erase(Key(callback));
    }

    // Calls every handler with the device's record. The lock is held for
    // the walk, so a registration on another thread waits for a delivery
    // in progress (and an unregistered callback is not called once
    // Unregister has returned); the walk goes over a copy and looks each
    // handler up again, so a callback may register or unregister handlers.
    void Deliver(ZORV_DeviceListChange change, const Discovery::IDiscoveredDevice& device) {
        Threading::LockGuard lock(mutex_);
        const auto snapshot = handlers_;
        for (const auto& [key, handler] : snapshot) {
            const auto current = handlers_.find(key);
            if (current == handlers_.end() || current->second != handler) {
                continue;
            }
            handler->Notify(change, device.GetDeviceInfo());
        }
    }

private:
    static std::uintptr_t Key(ZORV_DeviceListChangeCallback callback) {
        return reinterpret_cast<std::uintptr_t>(callback);
    }

    std::recursive_mutex mutex_;
    std::map<std::uintptr_t, Handler> handlers_;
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
    Log(LogLevel::Information, settings ? "Startup(\"" + *settings + "\")" : std::string("Startup(nullptr)"));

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
    worker_.Initialize(logger_);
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
    {
        // The list holds its devices, so they outlive discovery's Stop until
        // here (and any queued event) and leave the log at this point.
        Threading::LockGuard lock(discoveredMutex_);
        discoveredDevices_.clear();
    }
    {
        Threading::LockGuard lock(createdMutex_);
        createdDevices_.clear();
    }
    {
        Threading::LockGuard lock(handleMutex_);
        handleManager_.reset();
    }
    Log(LogLevel::Information, "System shutdown complete");
    logging_->Stop();
    settings_->Stop();
    state_ = State::Stopped;
    return ResultCode::Success;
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
        handler->Notify(ZORV_DeviceListChange_DeviceAdded, device->GetDeviceInfo());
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

// ---- Closing what is still open at shutdown --------------------------------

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
        Log(LogLevel::Information, "Close(" + handleText + ")");
        // A channel handle whose device went first answers 11 and is logged
        // by the close steps; the walk goes on.
        (void)CloseInternal(handle);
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
    DeallocateQelModuleHandle(handle);
    DeallocateSubchannelHandles(handle);
    CloseInternal(module);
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

void SystemManager::CloseInternal(const std::shared_ptr<Devices::IQelModule>& module) {
    std::optional<std::string> deviceString;
    {
        Threading::LockGuard lock(createdMutex_);
        for (const auto& [key, device] : createdDevices_) {
            if (device.get() == dynamic_cast<Devices::IQelDevice*>(module.get())) {
                deviceString = key;
                break;
            }
        }
    }
    if (!deviceString) {
        std::shared_ptr<Devices::IQelDevice> anonymous;
        {
            Threading::LockGuard lock(anonymousMutex_);
            const auto found = std::find_if(anonymousDevices_.begin(), anonymousDevices_.end(),
                                            [&](const auto& device) { return device.get() == module.get(); });
            if (found == anonymousDevices_.end()) {
                return;
            }
            anonymous = *found;
            anonymousDevices_.erase(found);
        }
        auto stream = anonymous->GetDataStream();
        anonymous->ShutdownDevice(false);
        if (transportProvider_ && stream) {
            transportProvider_->ReleaseDataStream(stream);
        }
        return;
    }
    {
        Threading::LockGuard lock(discoveredMutex_);
        for (const auto& discovered : discoveredDevices_) {
            if (discovered->GetDeviceString() == *deviceString) {
                if (const auto& parent = discovered->GetParentDeviceString()) {
                    deviceString = *parent;
                }
                break;
            }
        }
    }
    CloseQelDeviceAndChildren(*deviceString);
}

bool SystemManager::IsQelModuleHandled(const Devices::IQelModule* module) {
    Threading::LockGuard lock(handleMutex_);
    return std::any_of(handles_.begin(), handles_.end(),
                       [module](const auto& entry) { return entry.second.get() == module; });
}

void SystemManager::CloseQelDeviceAndChildren(const std::string& deviceString) {
    std::vector<std::string> listed;
    std::optional<std::string> parent;
    {
        Threading::LockGuard lock(discoveredMutex_);
        for (const auto& discovered : discoveredDevices_) {
            const auto& parentString = discovered->GetParentDeviceString();
            if (discovered->GetDeviceString() == deviceString) {
                listed.push_back(deviceString);
                if (!parentString) {
                    parent = deviceString;
                }
            } else if (parentString && *parentString == deviceString) {
                listed.push_back(discovered->GetDeviceString());
                parent = deviceString;
            }
        }
    }
    if (listed.empty()) {
        // The list was emptied (or the device left it) while the device was
        // open: close what was created under that name all the same.
        listed.push_back(deviceString);
        parent = deviceString;
    }
    std::shared_ptr<Transport::DataStreams::IDataStream> stream;
    {
        Threading::LockGuard lock(createdMutex_);
        for (const auto& name : listed) {
            const auto found = createdDevices_.find(name);
            if (found == createdDevices_.end() || !found->second) {
                continue;
            }
            stream = found->second->GetDataStream();
            if (IsQelModuleHandled(found->second.get())) {
                return;
            }
        }
    }
    for (const auto& name : listed) {
        if (name != parent) {
            DeleteDevice(name, false);
        }
    }
    if (parent) {
        DeleteDevice(*parent, true);
    }
    if (transportProvider_ && stream) {
        transportProvider_->ReleaseDataStream(stream);
    }
}

void SystemManager::DeleteDevice(const std::string& deviceString, bool finalClose) {
    Threading::LockGuard lock(createdMutex_);
    const auto found = createdDevices_.find(deviceString);
    if (found == createdDevices_.end()) {
        return;
    }
    if (found->second) {
        found->second->ShutdownDevice(finalClose);
    }
    createdDevices_.erase(found);
}

}  // namespace Corvelin::MotionControl
