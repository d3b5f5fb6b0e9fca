/*
 * Supports device discovery tests with a recording handler and a wired set of settings, transport
 * and factory objects. The handler keeps its lists and hold flags under one mutex and signals
 * their changes through one condition variable. To freeze an add, a test calls HoldAdds, lets
 * another thread add a device, confirms it with WaitUntilHeld, then calls Release.
 */
#include "support/discoverybed.h"

#include <gtest/gtest.h>

#include "transport/datastreams/datastreamfactory.h"
#include "transport/packetfilters/packetfilterfactory.h"
#include "transport/transportinfofactory.h"
#include "transport/transportutilities.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Testing {

void RecordingDiscoveryHandler::AddDiscoveredDevice(std::shared_ptr<Discovery::IDiscoveredDevice> device) {
    std::unique_lock lock(mutex_);
    // Recorded before any hold, so a held add already shows in Calls and Added.
    calls_.push_back("+" + device->GetDeviceString());
    added_.push_back(device);
    if (holding_) {
        held_ = true;
        changed_.notify_all();
        // The wait gives up the mutex while blocked, so Release and the readers can still lock it.
        // Without a Release the caller stays here for good.
        changed_.wait(lock, [&] { return !holding_; });
        held_ = false;
    }
    changed_.notify_all();
}

void RecordingDiscoveryHandler::RemoveDiscoveredDevice(std::shared_ptr<Discovery::IDiscoveredDevice> device) {
    std::lock_guard lock(mutex_);
    calls_.push_back("-" + device->GetDeviceString());
    changed_.notify_all();
}

std::vector<std::string> RecordingDiscoveryHandler::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::shared_ptr<Discovery::IDiscoveredDevice>> RecordingDiscoveryHandler::Added() const {
    std::lock_guard lock(mutex_);
    return added_;
}

// Counts adds and removals together and returns false if the total is still short at the timeout.
bool RecordingDiscoveryHandler::WaitForCalls(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
}

void RecordingDiscoveryHandler::HoldAdds() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

bool RecordingDiscoveryHandler::WaitUntilHeld(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return held_; });
}

void RecordingDiscoveryHandler::Release() {
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
    }
    changed_.notify_all();
}

namespace {

std::shared_ptr<Transport::TransportManager> MakeTransport(const std::shared_ptr<LogCapture>& log) {
    auto utilities = std::make_shared<Transport::TransportUtilities>(std::make_shared<Utilities::StringUtilities>());
    return std::make_shared<Transport::TransportManager>(
        utilities,
        std::make_shared<Transport::DataStreams::DataStreamFactory>(
            log, std::make_shared<Transport::PacketFilters::PacketFilterFactory>(log), utilities),
        std::make_shared<Transport::TransportInfoFactory>(log, utilities), log);
}

}  // namespace

// Members initialise in declaration order, so `log` already exists when the transport and the
// factory receive it.
DiscoveryBed::DiscoveryBed()
    : settings(std::make_shared<Settings::SettingsManager>()),
      transport(MakeTransport(log)),
      factory(std::make_shared<Devices::QelDeviceFactory>(log, nullptr)) {}

Discovery::DiscoveryTimings DiscoveryBed::ShortTimings() {
    Discovery::DiscoveryTimings timings;
    timings.hardwareInfoWait = std::chrono::seconds(1);
    return timings;
}

void DiscoveryBed::SetConnections(const std::string& connections, std::optional<unsigned> intervalMs) {
    // The text goes into the JSON unescaped, so it must hold no quotes or backslashes. "COM3" with
    // 500 gives {"deviceDiscovery.connections": "COM3", "deviceDiscovery.interval": 500}.
    std::string text = R"({"deviceDiscovery.connections": ")" + connections + "\"";
    if (intervalMs) {
        text += R"(, "deviceDiscovery.interval": )" + std::to_string(*intervalMs);
    }
    text += "}";
    EXPECT_EQ(settings->UpdateSystemSettings(text), ResultCode::Success) << text;
}

}  // namespace Corvelin::MotionControl::Testing
