#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>

#include "discovery/isimulationprovider.h"
#include "support/callbackrecorder.h"

namespace Corvelin::MotionControl::Testing {

// A simulation provider that notes its calls in a recorder's Events() and
// answers create and remove with 0. It knows the simulated controllers a
// test gives it (Add), by device string.
class FakeSimulationProvider final : public Simulation::ISimulationProvider {
public:
    explicit FakeSimulationProvider(CallbackRecorder& events) : events_(events) {}

    void Initialize(Discovery::IDeviceNotificationsHandler* /*handler*/) override {
        events_.Note("simulation.Initialize");
    }
    ResultCode CreateSimulation(const std::string& description) override {
        events_.Note("simulation.Create " + description);
        return ResultCode::Success;
    }
    ResultCode RemoveSimulation(const std::string& description) override {
        events_.Note("simulation.Remove " + description);
        return ResultCode::Success;
    }
    ResultCode GetSimulation(const std::string& deviceString,
                             std::shared_ptr<Simulation::ISimulatedQelDevice>& device) override {
        std::lock_guard lock(mutex_);
        const auto found = simulations_.find(deviceString);
        if (found == simulations_.end()) {
            device.reset();
            return ResultCode::DeviceNotFound;
        }
        device = found->second;
        return ResultCode::Success;
    }
    void Add(const std::string& deviceString, std::shared_ptr<Simulation::ISimulatedQelDevice> device) {
        std::lock_guard lock(mutex_);
        simulations_[deviceString] = std::move(device);
    }
    void Shutdown() override {
        events_.Note("simulation.Shutdown");
        if (onShutdown_) {
            onShutdown_();
        }
    }
    // Runs inside Shutdown, while the system is shutting down.
    void OnShutdown(std::function<void()> action) { onShutdown_ = std::move(action); }

private:
    CallbackRecorder& events_;
    std::function<void()> onShutdown_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Simulation::ISimulatedQelDevice>> simulations_;
};

}  // namespace Corvelin::MotionControl::Testing
