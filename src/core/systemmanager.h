#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/iclose.h"
#include "core/idevicelistchangehandlerregistration.h"
#include "core/igetcreatedmodule.h"
#include "core/igetdevicelistitemcount.h"
#include "core/igetdevicelistitems.h"
#include "core/igetsubchannel.h"
#include "core/ihandlemanager.h"
#include "core/iopen.h"
#include "core/ishutdown.h"
#include "core/istartup.h"
#include "devices/iqeldevice.h"
#include "devices/iqeldevicefactory.h"
#include "devices/subchannelinfo.h"
#include "discovery/idevicediscovery.h"
#include "discovery/idevicenotificationshandler.h"
#include "discovery/iethernetdiscovery.h"
#include "discovery/isimulationprovider.h"
#include "filesystem/ifilesystem.h"
#include "logging/iloggingservice.h"
#include "settings/isettingsservice.h"
#include "threading/workerthread.h"
#include "transport/itransportprovider.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl {

// The top of the system graph: starts and stops the services in a fixed
// order, keeps the device list and the open devices with their handles, and
// tells applications when devices come and go.
//
// Startup and Shutdown run on one application thread and never at the same
// time as any other call (the C interface guarantees it); every other
// operation may be called from any thread. Each container has its own
// recursive mutex; where two are held together the order is discovered
// devices, then created devices, and subchannels, then handles.
//
// Device-list changes are queued by AddDiscoveredDevice and
// RemoveDiscoveredDevice and delivered in order on a notification worker.
// The worker shares ownership of its queue, the callback registry and every
// queued device, so a callback that overruns the shutdown limit finds all it
// touches still alive after the manager is gone.
//
// Any service may be null: a missing service gives 5 (Fail) where it would
// be called (start-up needs the settings and logging services).
class SystemManager final : public Discovery::IEthernetDiscovery,
                            public IClose,
                            public IDeviceListChangeHandlerRegistration,
                            public Discovery::IDeviceNotificationsHandler,
                            public Logging::IAddTextToLog,
                            public Logging::ILoggingHandlerRegistration,
                            public IGetCreatedModule,
                            public IGetDeviceListItemCount,
                            public IGetDeviceListItems,
                            public IGetSubchannel,
                            public IOpen,
                            public IStartup,
                            public IShutdown,
                            public Settings::IUpdateSystemSettings,
                            public Simulation::ICreateSimulation,
                            public Simulation::IRemoveSimulation {
public:
    enum class State : std::uint32_t { Stopped = 0, Starting = 1, Started = 2, ShuttingDown = 3 };

    // Starts nothing. The file system is not kept.
    SystemManager(std::shared_ptr<Settings::ISettingsService> settings,
                  std::shared_ptr<Logging::ILoggingService> logging,
                  std::shared_ptr<Discovery::IDeviceDiscovery> deviceDiscovery,
                  std::shared_ptr<Discovery::IEthernetDiscovery> ethernetDiscovery,
                  std::shared_ptr<Transport::ITransportProvider> transportProvider,
                  std::shared_ptr<Devices::IQelDeviceFactory> deviceFactory,
                  std::shared_ptr<Simulation::ISimulationProvider> simulationProvider,
                  std::shared_ptr<Utilities::IStringUtilities> stringUtilities,
                  std::shared_ptr<FileSystem::IFileSystem> fileSystem);
    // Shuts down first when started.
    ~SystemManager() override;

    SystemManager(const SystemManager&) = delete;
    SystemManager& operator=(const SystemManager&) = delete;

    State GetState() const { return state_.load(); }

    ResultCode DiscoverEthernetDeviceInfo(std::string host1, std::string host2, int portNumber,
                                          unsigned openTimeoutMicroseconds, ZORV_DeviceInfo* deviceInfoArray,
                                          std::uint16_t deviceInfoArrayLength,
                                          std::uint16_t* numberOfItemsDiscovered) override;
    ResultCode Startup(const std::optional<std::string>& settings) override;
    ResultCode Shutdown() override;
    ResultCode UpdateSystemSettings(const std::string& settingsText) override;
    // 8 (StartRequired) while stopped: the line is dropped.
    ResultCode AddTextToLog(Logging::LogLevel level, Logging::LogCategory category,
                            const std::string& message) override;
    std::uint32_t Open(const std::string& device, const std::string& transport, ZORV_OperatingMode modes,
                       ResultCode& result) override;
    ResultCode Close(std::uint32_t handle) override;
    // 12 (InvalidParameter) for a null `channelHandle` or a device handle or
    // channel number without a record; no state test (a stopped system has
    // no records).
    ResultCode GetSubchannel(std::uint32_t deviceHandle, std::uint8_t channelNumber,
                             std::uint32_t* channelHandle) override;
    ResultCode GetCreatedModule(std::uint32_t handle, std::shared_ptr<Devices::IQelModule>& module) override;
    // Under the handle lock, under which a close ends the registrations.
    ResultCode GetCreatedModuleForRegistration(std::uint32_t handle,
                                               std::shared_ptr<Devices::IQelModule>& module,
                                               std::uint64_t& registrationEnds) override;
    // As GetCreatedModule, and 11 also for a handle that is not a device's.
    ResultCode GetCreatedDevice(std::uint32_t handle, std::shared_ptr<Devices::IQelDevice>& device);
    ResultCode GetDeviceListItemCount(std::uint16_t& count) override;
    ResultCode GetDeviceListItems(std::uint16_t sourceStartIndex, std::uint16_t numberOfItems,
                                  ZORV_DeviceInfo* destination, std::uint16_t* numberOfItemsCopied) override;
    ResultCode RegisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback callback,
                                               std::uint32_t userData) override;
    ResultCode UnregisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback callback) override;
    void AddDiscoveredDevice(std::shared_ptr<Discovery::IDiscoveredDevice> device) override;
    void RemoveDiscoveredDevice(std::shared_ptr<Discovery::IDiscoveredDevice> device) override;
    ResultCode CreateSimulation(const std::string& description) override;
    ResultCode RemoveSimulation(const std::string& description) override;
    ResultCode RegisterLoggingHandler(ZORV_LoggingCallback callback, ZORV_LogLevel level,
                                      ZORV_LogCategoryFilter categoryFilter, unsigned userData) override;
    ResultCode UnregisterLoggingHandler(ZORV_LoggingCallback callback) override;

    // Closes every device that still has a handle, logging each, and empties
    // the handle map. Runs during shutdown, while the state is 3.
    void CloseAllHandledQelDevices();

private:
    // A device-list event: the device rides along so that a removed device
    // lives until its event has been delivered.
    struct Notification {
        ZORV_DeviceListChange change = ZORV_DeviceListChange_DeviceAdded;
        std::shared_ptr<Discovery::IDiscoveredDevice> device;
    };
    class NotificationQueue;
    class HandlerRegistry;
    // A device made for an open with the logical children made with it (a
    // rack and its bays, a main unit and its channels), each under its
    // device string: they share the top device's stream and are closed, and
    // the stream given back, as one, whatever the device list says by then.
    struct CreatedFamily {
        std::shared_ptr<Devices::IQelDevice> device;
        std::map<std::string, std::shared_ptr<Devices::IQelDevice>> children;

        // Whether `module` is the top device or one of the children.
        bool Has(const Devices::IQelModule* module) const;
    };
    // A device found or made for an open, with the handle taken for it
    // under the created-device lock (see Hold).
    struct HeldDevice {
        std::shared_ptr<Devices::IQelDevice> device;
        std::uint32_t handle = InvalidHandle;
        ResultCode holdResult = ResultCode::Success;
    };

    ResultCode ShutdownInternal();
    // Ends the waits of every call on every created device, its channels
    // and bays, and on every anonymous device (16, TransportClosed), and of
    // every later call on them: the shutdown's first step, so that what it
    // then waits for (callbacks under way) is waiting for no device. Takes
    // the created-device lock, then the anonymous-device lock; never blocks
    // otherwise.
    void EndEveryWait();
    void StartNotificationWorker();
    void StopNotificationWorker();
    void EnqueueNotification(Notification notification);
    void Log(Logging::LogLevel level, const std::string& text);

    std::vector<std::shared_ptr<Discovery::IDiscoveredDevice>> DiscoveredSnapshot();

    // Opening.
    ResultCode OpenInternal(const std::string& device, const std::string& transport, ZORV_OperatingMode modes,
                            std::uint32_t& handle);
    ResultCode OpenDevice(const std::string& identifier, const std::string& transport, ZORV_OperatingMode modes,
                          std::uint32_t& handle);
    ResultCode OpenDevice(const std::string& deviceString, const std::string& channel, const std::string& transport,
                          ZORV_OperatingMode modes, std::uint32_t& handle);
    // One try: the result, or nothing when another controller answered
    // where the device was listed and the list has been corrected since
    // (LookAgainForDevice), so the open is to be tried once more
    // (`lookedAgain` set: then the result is final).
    std::optional<ResultCode> OpenDeviceOnce(const std::string& deviceString, const std::string& channel,
                                             const std::string& transport, ZORV_OperatingMode modes,
                                             std::uint32_t& handle, bool lookedAgain);
    // After an open found another controller where `followed` was listed:
    // drops that record from the device list (reported once), then runs
    // discovery passes on its transport, on the searched connections and on
    // the caller's transport. Blocks for the passes.
    void LookAgainForDevice(const ZORV_DeviceInfo& followed, const std::string& callerTransport);
    ResultCode SplitDeviceId(const std::string& identifier, std::string& deviceString, std::string& channel);
    ResultCode OpenAnonymousDevice(const std::string& transport, std::uint32_t& handle);
    // Under createdMutex_, which the caller holds: the created device (top
    // or child) of `deviceString`, null when there is none.
    std::shared_ptr<Devices::IQelDevice> FindCreated(const std::string& deviceString) const;
    // The device (or its logical child) created under `deviceString`; 5
    // when there is none. `created` tells whether the device string itself
    // is created (the channel is then what is missing). Takes the
    // created-device lock.
    ResultCode GetCreatedQelDevice(const std::string& deviceString, const std::string& channel,
                                   std::shared_ptr<Devices::IQelDevice>& device, bool* created = nullptr);
    // Under the created-device lock, which the caller holds: takes a handle
    // for `held.device` and maps it, so a close deciding under that lock
    // whether the device's last handle went sees it. The device takes
    // callback registrations and lets its waits run again (a close may have
    // ended them), unless a shutdown is under way, which ends them.
    void Hold(HeldDevice& held);
    // A general-use stream request for `components`, and whether it was
    // refused (18) while this process's discovery may have held the stream.
    struct StreamRequest {
        Utilities::NamedValues components;
        std::uint64_t releaseCount = 0;
        bool refused = false;
    };
    ResultCode RequestStream(StreamRequest& request, std::shared_ptr<Transport::DataStreams::IDataStream>& stream);
    // With no lock held: waits (up to `deadline`) for discovery to let go of
    // the stream a refused request wanted; true when it did, so the request
    // may be made again.
    bool AwaitDiscovery(const StreamRequest& request, std::chrono::steady_clock::time_point deadline);
    // `channelMissing` is set when the device is (or was just) created but
    // has no such logical channel: discovering it again cannot help. A
    // discovery probe holding the device's connection is waited for.
    ResultCode CreateDevice(const std::string& deviceString, const std::string& channel, ZORV_OperatingMode modes,
                            HeldDevice& held, bool& channelMissing);
    // One try of CreateDevice, under the discovered-device lock.
    ResultCode CreateDeviceOnce(const std::string& deviceString, const std::string& channel, ZORV_OperatingMode modes,
                                HeldDevice& held, bool& channelMissing, StreamRequest& request);
    std::shared_ptr<Devices::IQelDevice> CreateQelDevice(const Discovery::IDiscoveredDevice& discovered,
                                                         ZORV_OperatingMode modes,
                                                         const std::shared_ptr<Transport::DataStreams::IDataStream>& stream,
                                                         ResultCode& result);
    void SetSimulatedDataStream(const std::string& deviceString,
                                const std::shared_ptr<Transport::DataStreams::IDataStream>& stream);
    ResultCode DiscoverDevice(const std::string& deviceString, const std::string& channel,
                              const std::optional<std::string>& transport, ZORV_OperatingMode modes,
                              HeldDevice& held, bool& channelMissing);
    ResultCode AllocateSubchannelHandles(const std::shared_ptr<Devices::IQelDevice>& device, std::uint32_t deviceHandle);
    // Under the discovered-device lock, which the caller holds.
    std::shared_ptr<Discovery::IDiscoveredDevice> GetDiscoveredDevice(const std::string& deviceString);
    std::vector<std::shared_ptr<Discovery::IDiscoveredDevice>> GetChildrenOfDiscoveredDevice(
        const std::string& deviceString);
    static std::string GetDisplayDeviceAndTransportNames(const std::string& deviceString, const std::string& channel,
                                                         const std::string& transport);
    Utilities::NamedValues ReadComponents(const std::string& text) const;

    // The close steps (the shutdown uses them on each remaining handle).
    // The close of a device's (or bay's) last handle ends its callback
    // registrations (and its channels') before the device shuts down, and
    // returns once no callback of it is under way on another thread.
    ResultCode CloseInternal(std::uint32_t handle);
    // Once no handle maps to `module`: ends its callback registrations, then
    // either takes its family (or anonymous device) away and shuts it down,
    // when no handle maps to any of its devices either, or ends the unit's
    // waits, when it stays up for the rest of its family. False, doing
    // nothing, while a handle still maps to `module`.
    bool CloseInternal(const std::shared_ptr<Devices::IQelModule>& module);
    // Shuts down a family already taken out of createdFamilies_, its names
    // in closing_ (`closed`, freed at the end), and gives its stream back.
    void CloseQelDeviceAndChildren(const CreatedFamily& family, const std::vector<std::string>& closed);
    // At shutdown, after every handle is closed: shuts down what is left in
    // createdFamilies_ and releases its streams.
    void ReleaseUnhandledDevices();
    std::shared_ptr<Devices::IQelModule> DeallocateQelModuleHandle(std::uint32_t handle);
    void DeallocateSubchannelHandles(std::uint32_t deviceHandle);
    bool IsQelModuleHandled(const Devices::IQelModule* module);

    std::atomic<State> state_{State::Stopped};

    std::recursive_mutex createdMutex_;
    // Under createdMutex_: every created family by its top device's string.
    std::map<std::string, CreatedFamily> createdFamilies_;

    // Device strings whose devices have left createdFamilies_ but are still
    // shutting down (their final messages may still be on the way out). A
    // new device of the same string waits for them, so the controller sees
    // the old disconnect before the new connect. Taken after createdMutex_
    // when both are held; waited on with no other lock of this class held
    // but the discovered-device lock.
    std::mutex closingMutex_;
    std::condition_variable closingEnded_;
    std::multiset<std::string> closing_;

    // Outlives a detached notification worker; survives shutdown.
    const std::shared_ptr<HandlerRegistry> handlers_;

    // Insertion order: a stable walk while the list does not change.
    std::recursive_mutex discoveredMutex_;
    std::vector<std::shared_ptr<Discovery::IDiscoveredDevice>> discoveredDevices_;

    std::recursive_mutex anonymousMutex_;
    std::vector<std::shared_ptr<Devices::IQelDevice>> anonymousDevices_;

    std::recursive_mutex handleMutex_;
    std::map<std::uint32_t, std::shared_ptr<Devices::IQelModule>> handles_;

    std::recursive_mutex subchannelMutex_;
    std::map<std::uint32_t, std::vector<Devices::SubchannelInfo>> subchannelHandles_;

    const std::shared_ptr<Discovery::IDeviceDiscovery> deviceDiscovery_;
    const std::shared_ptr<Discovery::IEthernetDiscovery> ethernetDiscovery_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    std::shared_ptr<IHandleManager> handleManager_;
    const std::shared_ptr<Logging::ILoggingService> logging_;
    const std::shared_ptr<Settings::ISettingsService> settings_;
    const std::shared_ptr<Transport::ITransportProvider> transportProvider_;
    const std::shared_ptr<Devices::IQelDeviceFactory> deviceFactory_;
    const std::shared_ptr<Simulation::ISimulationProvider> simulationProvider_;
    const std::shared_ptr<Utilities::IStringUtilities> stringUtilities_;

    // A fresh queue per start-up: a worker left running past the stop limit
    // keeps its own, stopped one, and never competes with the next.
    std::mutex queueOwnerMutex_;
    std::shared_ptr<NotificationQueue> queue_;
    Threading::WorkerThread worker_;
};

}  // namespace Corvelin::MotionControl
