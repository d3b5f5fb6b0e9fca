#pragma once

#include <functional>
#include <memory>
#include <string>

#include "discovery/isimulationprovider.h"
#include "support/callbackrecorder.h"

namespace Corvelin::MotionControl::Testing {

// A simulation provider that notes its calls in a recorder's Events() and
// answers create and remove with 0.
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
    ResultCode GetSimulation(const std::string& /*deviceString*/,
                             std::shared_ptr<Simulation::ISimulatedQelDevice>& device) override {
        device.reset();
        return ResultCode::Fail;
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
};

}  // namespace Corvelin::MotionControl::Testing
