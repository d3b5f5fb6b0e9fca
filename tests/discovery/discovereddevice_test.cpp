/*
 * Follows one DiscoveredDevice through two shared holders and checks that its arrival is logged
 * once and its departure only when the last holder releases it.
 */
#include "discovery/discovereddevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "discovery/deviceinfo.h"
#include "support/logcapture.h"

namespace Corvelin::MotionControl::Discovery {
namespace {

TEST(DiscoveredDevice, LogsArrivalOnceAndDepartureWhenTheLastHolderLetsGo) {
    auto log = std::make_shared<Testing::LogCapture>();
    ZORV_HardwareInfo hardware;
    std::memset(&hardware, 0, sizeof(hardware));
    auto info = std::make_shared<DeviceInfo>(ZORV_DeviceFamily{0}, ZORV_DeviceType{16}, "Controller", "TST101",
                                             "27000123", std::nullopt, "/dev/ttyUSB0");
    auto device = std::make_shared<DiscoveredDevice>(log, std::byte{0x50}, info, false, hardware, 4);
    // A second reference to the same object, so an update number set through one holder shows
    // through the other.
    auto secondHolder = device;

    device->SetUpdateNumber(5);
    EXPECT_EQ(secondHolder->GetUpdateNumber(), 5u);
    EXPECT_EQ(secondHolder->GetDeviceString(), "27000123");
    device.reset();
    EXPECT_EQ(log->Count(R"(>> [DeviceAdded] "27000123" on "/dev/ttyUSB0")"), 1u);
    EXPECT_EQ(log->CountContaining("DeviceRemoved"), 0u);

    // This drops the last reference and destroys the device; the test's own hold on the log keeps
    // it readable afterwards.
    secondHolder.reset();
    EXPECT_EQ(log->Count(R"(>> [DeviceRemoved] "27000123" on "/dev/ttyUSB0")"), 1u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Discovery
