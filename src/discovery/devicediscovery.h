#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "devices/iqeldevicefactory.h"
#include "discovery/discoverytimings.h"
#include "discovery/idevicediscovery.h"
#include "discovery/legacy/legacydevicediscovery.h"
#include "logging/iaddtexttolog.h"
#include "settings/igetsetting.h"
#include "transport/itransportprovider.h"

namespace Corvelin::MotionControl::Discovery {

// The device discovery the system manager holds: a fresh engine
// (Legacy::LegacyDeviceDiscovery) from each Start to the next Stop, so every
// start begins with nothing known and reports every device again.
//
// Initialize, Start and Stop come from the system manager's start-up and
// shutdown thread; RequestDiscovery from any application thread. The held
// engine is guarded by a lock taken only to read or swap it: a request
// runs on its own reference, so one that is running when Stop comes
// completes on the engine it started with (reporting nothing more).
class DeviceDiscovery final : public IDeviceDiscovery {
public:
    // Any pointer may be null (see the engine).
    DeviceDiscovery(std::shared_ptr<Logging::IAddTextToLog> logger, std::shared_ptr<Devices::IQelDeviceFactory> factory,
                    std::shared_ptr<Settings::IGetSetting> settings,
                    std::shared_ptr<Transport::ITransportProvider> provider, DiscoveryTimings timings = {});
    // Calls Stop.
    ~DeviceDiscovery() override;

    DeviceDiscovery(const DeviceDiscovery&) = delete;
    DeviceDiscovery& operator=(const DeviceDiscovery&) = delete;

    // Keeps the handler; not owned. Null turns a later Start off.
    void Initialize(IDeviceNotificationsHandler* handler) override;
    // 5 (Fail) without an engine (before Start, after Stop); else the
    // engine's result.
    ResultCode RequestDiscovery(const std::optional<std::string>& transport,
                                Threading::IIsCancelRequested* cancel) override;
    // Nothing without a handler. Otherwise stops any engine held and starts
    // a new one.
    void Start() override;
    // Stops the engine and lets it go.
    void Stop() override;

private:
    std::shared_ptr<Legacy::LegacyDeviceDiscovery> TakeEngine();

    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const std::shared_ptr<Devices::IQelDeviceFactory> factory_;
    const std::shared_ptr<Settings::IGetSetting> settings_;
    const std::shared_ptr<Transport::ITransportProvider> provider_;
    const DiscoveryTimings timings_;
    std::mutex mutex_;
    std::shared_ptr<Legacy::LegacyDeviceDiscovery> engine_;
    IDeviceNotificationsHandler* handler_ = nullptr;
};

}  // namespace Corvelin::MotionControl::Discovery
