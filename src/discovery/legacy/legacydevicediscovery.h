#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "utilities/istoppableservice.h"
#include "devices/iqeldevicefactory.h"
#include "discovery/discoverytimings.h"
#include "discovery/idevicenotificationshandler.h"
#include "discovery/irequestdiscovery.h"
#include "discovery/legacy/ilegacydiscoveredtransport.h"
#include "logging/iaddtexttolog.h"
#include "settings/igetsetting.h"
#include "threading/recursivetimedmutex.h"
#include "threading/workerthread.h"
#include "transport/itransportprovider.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

// The discovery engine: the background worker, the discovery lock, and a
// record per transport searched so far (LegacyDiscoveredTransport).
//
// A full pass searches the connections of "deviceDiscovery.connections",
// read afresh each time, one transport after another; the background worker
// runs one, then sleeps "deviceDiscovery.interval" milliseconds (read at
// Start; 0 runs no worker) on a wait that Stop cuts short. Foreground
// requests run a full pass or a pass on one transport on the caller's
// thread. Each pass first forgets the devices of every searched serial port
// whose device node is gone (whatever transports it then searches), unless
// one of them is open. The discovery lock (recursive, timed) serialises
// every pass; devices found and lost are reported to the handler on the
// discovering thread with the lock held, under the handler lock that Stop
// takes to clear the handler.
//
// Must be owned by a std::shared_ptr: the background worker co-owns the
// engine while it runs, so a worker that outlives Stop's limit reaches
// nothing freed (and, having no handler any more, reports nothing). Start
// and Stop belong to the owner; RequestDiscovery may come from any thread.
class LegacyDeviceDiscovery final : public IRequestDiscovery,
                                    public IStoppableService,
                                    public std::enable_shared_from_this<LegacyDeviceDiscovery> {
public:
    static constexpr std::uint32_t FirstDiscoveryId = 0;
    static constexpr std::uint32_t LastDiscoveryId = 99;

    // Any pointer may be null: without a settings reader the defaults hold,
    // without a transport provider no transport is available, without a
    // handler nothing is reported.
    LegacyDeviceDiscovery(std::shared_ptr<Logging::IAddTextToLog> logger,
                          std::shared_ptr<Settings::IGetSetting> settings,
                          std::shared_ptr<Devices::IQelDeviceFactory> factory,
                          std::shared_ptr<Transport::ITransportProvider> provider,
                          IDeviceNotificationsHandler* handler, DiscoveryTimings timings = {});
    // Calls Stop.
    ~LegacyDeviceDiscovery() override;

    LegacyDeviceDiscovery(const LegacyDeviceDiscovery&) = delete;
    LegacyDeviceDiscovery& operator=(const LegacyDeviceDiscovery&) = delete;

    // 0, or 4 when the discovery lock is not had within the foreground
    // wait. Blocks for the pass.
    ResultCode RequestDiscovery(const std::optional<std::string>& transport,
                                Threading::IIsCancelRequested* cancel) override;
    // Logs "Background device discovery process started" (or "... failed to
    // start", Error) unless the interval is 0.
    void Start() override;
    // Clears the handler, stops the worker (a pass it runs is cancelled) and
    // logs "Background device discovery process stopped"; the interval goes
    // back to its default.
    void Stop() override;

private:
    void RunBackground(Threading::WorkerContext& context, std::chrono::milliseconds interval);
    void PerformLegacyDiscovery(const Threading::IIsCancelRequested* cancel);
    void PerformDiscoveryOnTransport(const std::string& transport, const Threading::IIsCancelRequested* cancel);
    std::shared_ptr<ILegacyDiscoveredTransport> TransportAvailable(const std::string& transport);
    void TransportNotAvailable(const std::string& transport);
    // Every pass begins here (a pass on one transport too): the devices of
    // any searched serial port whose node is gone are reported removed,
    // unless one of them is open (see ILegacyDiscoveredTransport).
    void ForgetGoneSerialPorts();
    void Report(const DiscoveredDeviceList& added, const DiscoveredDeviceList& removed);
    void Log(Logging::LogLevel level, const std::string& text) const;

    const DiscoveryTimings timings_;
    std::atomic<std::uint32_t> discoveryId_{FirstDiscoveryId};
    Threading::WorkerThread worker_;
    bool workerStarted_ = false;
    // The background worker's thread while it runs; a default id otherwise.
    std::atomic<std::thread::id> backgroundThreadId_{};
    // Guarded by the discovery lock.
    std::unordered_map<std::string, std::shared_ptr<ILegacyDiscoveredTransport>> transports_;
    std::chrono::milliseconds interval_;
    Threading::RecursiveTimedMutex discoveryMutex_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const std::shared_ptr<Devices::IQelDeviceFactory> factory_;
    const std::shared_ptr<Settings::IGetSetting> settings_;
    const std::shared_ptr<Transport::ITransportProvider> provider_;
    const Utilities::StringUtilities strings_;
    std::mutex handlerMutex_;
    IDeviceNotificationsHandler* handler_;
};

}  // namespace Corvelin::MotionControl::Discovery::Legacy
