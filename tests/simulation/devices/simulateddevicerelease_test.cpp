#include "simulation/devices/simulateddevicerelease.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "simulation/devices/simulatedqeldevice.h"
#include "support/signal.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

using namespace std::chrono_literals;

// A controller with no features: a packet delivered into it runs `onPacket`
// on the delivering thread, and its destruction is recorded.
class ProbeController : public SimulatedQelDevice {
public:
    ProbeController(std::function<void()> onPacket, std::atomic<bool>& destroyed)
        : SimulatedQelDevice(1, std::byte{0x50}, std::byte{0x01}), onPacket_(std::move(onPacket)),
          destroyed_(destroyed) {}
    ~ProbeController() override { destroyed_ = true; }

    SimulatedDeviceInfo GetDeviceInfo() override { return {}; }
    ZORV_HardwareInfo GetHardwareInfo() override { return {}; }

protected:
    void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress*, MotionControl::Devices::IGetRemoteChannel*,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream>) override {}
    void ProcessPacket(const std::vector<std::byte>&) override { onPacket_(); }

private:
    const std::function<void()> onPacket_;
    std::atomic<bool>& destroyed_;
};

constexpr std::byte Packet[] = {std::byte{0x05}, std::byte{0x00}, std::byte{0x00}, std::byte{0x00},
                                std::byte{0x50}, std::byte{0x01}};

// The wait a shutdown makes returns only once a delivery on another thread
// that held a removed controller has ended and freed it there.
TEST(SimulatedDeviceReleaseTest, TheWaitEndsOnceADeliveryHoldingARemovedControllerHasFreedIt) {
    std::atomic<bool> destroyed{false};
    Testing::Signal inside;
    Testing::Signal letGo;
    auto controller = SimulatedQelDevice::Make<ProbeController>(
        [&] {
            inside.Set();
            EXPECT_TRUE(letGo.WaitFor(2min));
        },
        destroyed);
    // Through a plain pointer, as a simulated stream delivers: the delivery's
    // own hold is then the only owner once the test lets go.
    std::thread delivery([delivered = controller.get()] { delivered->ReceivePacket(Packet, sizeof(Packet)); });
    ASSERT_TRUE(inside.WaitFor(2min));
    controller.reset();
    EXPECT_FALSE(destroyed) << "freed while its delivery still ran";

    auto waited = std::async(std::launch::async, [&] {
        SimulatedDeviceRelease::WaitUntilReleased();
        return destroyed.load();
    });
    // Cannot end before the delivery is let go; a busy machine only makes
    // this check weaker.
    EXPECT_EQ(waited.wait_for(200ms), std::future_status::timeout);
    letGo.Set();
    ASSERT_EQ(waited.wait_for(2min), std::future_status::ready);
    EXPECT_TRUE(waited.get()) << "the wait returned before the controller was freed";
    delivery.join();
}

// A shutdown made inside a delivery's callback does not wait for the
// delivery it is part of.
TEST(SimulatedDeviceReleaseTest, TheWaitPassesOverTheCallingThreadsOwnDelivery) {
    std::atomic<bool> destroyed{false};
    Testing::Signal waited;
    auto controller = SimulatedQelDevice::Make<ProbeController>(
        [&] {
            SimulatedDeviceRelease::WaitUntilReleased();
            waited.Set();
        },
        destroyed);
    std::thread delivery([&controller] { controller->ReceivePacket(Packet, sizeof(Packet)); });
    EXPECT_TRUE(waited.WaitFor(2min));
    delivery.join();
    controller.reset();
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
