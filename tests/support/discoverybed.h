#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/qeldevicefactory.h"
#include "discovery/discoverytimings.h"
#include "discovery/idevicenotificationshandler.h"
#include "settings/settingsmanager.h"
#include "support/logcapture.h"
#include "transport/transportmanager.h"

namespace Corvelin::MotionControl::Testing {

// A discovery handler that records "+<device string>" and "-<device
// string>" for each device added and removed, in call order, and can hold a
// caller (and so the discovery lock) inside AddDiscoveredDevice.
class RecordingDiscoveryHandler final : public Discovery::IDeviceNotificationsHandler {
public:
    void AddDiscoveredDevice(std::shared_ptr<Discovery::IDiscoveredDevice> device) override;
    void RemoveDiscoveredDevice(std::shared_ptr<Discovery::IDiscoveredDevice> device) override;

    std::vector<std::string> Calls() const;
    // Every device added, in call order (held until the handler goes).
    std::vector<std::shared_ptr<Discovery::IDiscoveredDevice>> Added() const;
    bool WaitForCalls(std::size_t count, std::chrono::milliseconds timeout) const;

    // From now on AddDiscoveredDevice waits inside until Release().
    void HoldAdds();
    // Waits until a caller is held.
    bool WaitUntilHeld(std::chrono::milliseconds timeout) const;
    void Release();

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> calls_;
    std::vector<std::shared_ptr<Discovery::IDiscoveredDevice>> added_;
    bool holding_ = false;
    bool held_ = false;
};

// What device discovery stands on, real and under test control: a settings
// manager (connections and interval set by the test), the transport manager
// with its serial, TCP and simulated streams, and the device factory, all
// logging to `log`; short waits so that silence costs little.
struct DiscoveryBed {
    DiscoveryBed();

    // Sets "deviceDiscovery.connections" (and the interval, when given).
    void SetConnections(const std::string& connections, std::optional<unsigned> intervalMs = std::nullopt);

    // The library's foreground wait, and 1 s for each address: silence
    // costs little, and a controller answering in a few milliseconds is
    // still read in time by a loaded machine's starved threads.
    static Discovery::DiscoveryTimings ShortTimings();

    Discovery::DiscoveryTimings timings = ShortTimings();
    const std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
    const std::shared_ptr<Settings::SettingsManager> settings;
    const std::shared_ptr<Transport::TransportManager> transport;
    const std::shared_ptr<Devices::QelDeviceFactory> factory;
    RecordingDiscoveryHandler handler;
};

}  // namespace Corvelin::MotionControl::Testing
