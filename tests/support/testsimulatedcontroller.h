#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulation/devices/simulatedqeldevice.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Testing {

// A simulated controller with only the hardware-information feature: a
// single unit at 0x50, a rack at 0x11 with channels, or a rack's channel at
// its bay address. It counts the packets it processes and may run a test's
// action inside a delivery (before the features see the packet).
class TestSimulatedController final : public Simulation::Devices::SimulatedQelDevice {
public:
    static constexpr ZORV_DeviceType DeviceType = 0x7E;
    static constexpr const char* PartNumber = "TESTSIM";

    struct ChannelPlan {
        std::uint32_t serialNumber;
        std::byte bayAddress;
    };

    static std::shared_ptr<TestSimulatedController> Single(std::uint32_t serialNumber);
    // Channels keyed 1, 2, ... in plan order.
    static std::shared_ptr<TestSimulatedController> Rack(std::uint32_t serialNumber,
                                                         const std::vector<ChannelPlan>& channels);
    static std::shared_ptr<TestSimulatedController> Channel(std::uint32_t serialNumber, std::byte bayAddress,
                                                            std::uint32_t parentSerialNumber);

    // Use the named makers; public for SimulatedQelDevice::Make.
    TestSimulatedController(std::uint32_t serialNumber, std::byte address, std::byte channel,
                            Simulation::SimulatedLogicalChildren children, std::optional<std::string> parent);
    ~TestSimulatedController() override;

    ZORV_HardwareInfo GetHardwareInfo() override { return group_.GetHardwareInfo(); }
    Simulation::SimulatedDeviceInfo GetDeviceInfo() override { return info_; }

    std::atomic<int> packets{0};
    // Runs inside each delivery; set before the controller is connected.
    std::function<void()> onPacket;
    // Set when the controller is destroyed; must outlive it.
    std::atomic<bool>* destroyed = nullptr;

protected:
    void InitializeDeviceFeatures(Devices::IGetRemoteAddress* remoteAddress, Devices::IGetRemoteChannel* remoteChannel,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    void ProcessPacket(const std::vector<std::byte>& packet) override;

private:
    const Simulation::SimulatedDeviceInfo info_;
    FixedHardwareInfoStore store_;
    TestSimulatedFeatureGroup group_{store_, {}};
};

}  // namespace Corvelin::MotionControl::Testing
