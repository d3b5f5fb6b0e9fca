#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "discovery/idevicediscovery.h"
#include "discovery/idevicenotificationshandler.h"
#include "support/callbackrecorder.h"

namespace Corvelin::MotionControl::Testing {

// A device discovery that notes its calls in a recorder's Events() and owns
// the devices a test gives it, as the real service owns what it found: Stop
// lets them go.
class FakeDeviceDiscovery final : public Discovery::IDeviceDiscovery {
public:
    explicit FakeDeviceDiscovery(CallbackRecorder& events) : events_(events) {}

    void Initialize(Discovery::IDeviceNotificationsHandler* handler) override {
        events_.Note("discovery.Initialize");
        std::lock_guard lock(mutex_);
        handler_ = handler;
    }
    void Start() override {
        events_.Note("discovery.Start");
        std::function<void()> onStart;
        {
            std::lock_guard lock(mutex_);
            onStart = onStart_;
        }
        if (onStart) {
            onStart();
        }
    }
    void Stop() override {
        events_.Note("discovery.Stop");
        std::lock_guard lock(mutex_);
        owned_.clear();
    }
    // Runs the test's pass, if any, on the caller's thread.
    ResultCode RequestDiscovery(const std::optional<std::string>& /*transport*/,
                                Threading::IIsCancelRequested* /*cancel*/) override {
        events_.Note("discovery.RequestDiscovery");
        std::function<void()> pass;
        {
            std::lock_guard lock(mutex_);
            pass = pass_;
        }
        if (pass) {
            pass();
        }
        return ResultCode::Success;
    }

    // Reports the device to the handler and keeps it until Stop.
    void Find(const std::shared_ptr<Discovery::IDiscoveredDevice>& device) {
        Discovery::IDeviceNotificationsHandler* handler = nullptr;
        {
            std::lock_guard lock(mutex_);
            owned_.push_back(device);
            handler = handler_;
        }
        if (handler != nullptr) {
            handler->AddDiscoveredDevice(device);
        }
    }
    // Runs inside Start, while the system is starting.
    void OnStart(std::function<void()> action) {
        std::lock_guard lock(mutex_);
        onStart_ = std::move(action);
    }
    void OnRequest(std::function<void()> pass) {
        std::lock_guard lock(mutex_);
        pass_ = std::move(pass);
    }

private:
    CallbackRecorder& events_;
    std::mutex mutex_;
    Discovery::IDeviceNotificationsHandler* handler_ = nullptr;
    std::vector<std::shared_ptr<Discovery::IDiscoveredDevice>> owned_;
    std::function<void()> pass_;
    std::function<void()> onStart_;
};

}  // namespace Corvelin::MotionControl::Testing
