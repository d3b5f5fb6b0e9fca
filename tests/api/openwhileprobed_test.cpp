// Opens that meet a background discovery pass probing their connection,
// through the C interface: a fake benchtop piezo rack on loopback TCP and a
// fake DC servo behind a pseudo-terminal answer the probe's hardware request
// late, so the probe is known to hold the connection when the open starts.
// The open, of a listed device or of the connection as an anonymous device,
// waits for the probe and then opens; a port another holder has is still
// refused with 18.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "zorv_qv_native.h"
#include "support/hardwareinforeply.h"
#include "support/scriptedbenchtoppiezo.h"
#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/scriptedproduct.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto ProbePatience = 60s;
constexpr char EveryTenthOfASecond[] = R"("deviceDiscovery.interval": 100)";
// Well within the probe's own wait for an answer (2 s), and long enough for
// the open to start meanwhile.
constexpr auto LateAnswer = 1000ms;
constexpr char OpenWaited[] = "[Waiting for device discovery to let go of the data stream]";

// Waits until the device list (each count runs or waits for a pass) holds
// `expected` devices.
bool WaitUntilListed(std::uint16_t expected) {
    const auto deadline = Clock::now() + ProbePatience;
    std::uint16_t count = 0;
    while (Clock::now() < deadline) {
        if (ZORV_GetDeviceListItemCount(&count) == ZORV_ResultCode_Success && count == expected) {
            return true;
        }
    }
    return false;
}

// The next probe of `controller`'s hardware request is answered late with
// `answer`; once it has come, `device` is opened on `transport` (0) and
// closed. `waits`: the opens that met a probe so far, this one included.
void OpenWhileProbed(Testing::StartedLibrary& library, Testing::ScriptedController& controller,
                     const Testing::Bytes& answer, const std::string& device, const std::string& transport,
                     std::size_t waits) {
    SCOPED_TRACE("open of \"" + device + "\" on \"" + transport + "\"");
    controller.Expect(Testing::HeaderRequest(0x0005, controller.GetAddress())).Push(answer, LateAnswer);
    ASSERT_TRUE(controller.WaitForExpectations(ProbePatience)) << controller.Describe();

    std::uint32_t handle = 0;
    ASSERT_EQ(ZORV_Open(device.c_str(), transport.c_str(), ZORV_OperatingMode_Default, &handle),
              ZORV_ResultCode_Success);
    EXPECT_TRUE(library.events.WaitForEventsContaining(OpenWaited, waits, ProbePatience))
        << "the open did not meet the probe";
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    EXPECT_TRUE(controller.Unexpected().empty()) << controller.Describe();
}

TEST(OpenWhileProbedTest, ARackBayOverTcpWaitsForTheProbeOfItsRack) {
    Testing::LoopbackLink link;
    Testing::ScriptedController rack(link, 0x11);
    Testing::ScriptedController bay(link, 0x21);
    Testing::ScriptYarriXRack(rack, 1);
    Testing::ScriptProduct(bay, Testing::YarriXBayTable(91000001));
    Testing::StartedLibrary library(link.Endpoint(), 10, EveryTenthOfASecond);
    ASSERT_TRUE(library.IsStarted());
    ASSERT_TRUE(WaitUntilListed(2));

    // A bay by its serial number, and the rack's connection as such.
    const Testing::Bytes answer = Testing::HardwareInfoReply(0x11, Testing::YarriXRackFields(1));
    OpenWhileProbed(library, rack, answer, "91000001", "", 1);
    OpenWhileProbed(library, rack, answer, "", link.Endpoint(), 2);
}

TEST(OpenWhileProbedTest, ASerialControllerWaitsForTheProbeAndAnotherHolderIsStillRefused) {
    Testing::PseudoTerminalLink link;
    if (!link.IsAvailable()) {
        GTEST_SKIP() << link.GetErrorText();
    }
    Testing::ScriptedController servo(link, 0x50);
    Testing::ScriptDcServo(servo);
    const std::string port = link.GetPortPath();

    // Held by another program (as the library locks a port) from before the
    // start until the refusal.
    int held = ::open(port.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_NE(held, -1);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    Testing::StartedLibrary library(port, 10, EveryTenthOfASecond);
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t handle = 0;
    EXPECT_EQ(ZORV_Open("", port.c_str(), ZORV_OperatingMode_Default, &handle),
              ZORV_ResultCode_SharingModeNotAvailable);
    ::close(held);
    ASSERT_TRUE(WaitUntilListed(1));

    const Testing::Bytes answer = Testing::DcServoHardwareInfoReply(0x50, {});
    OpenWhileProbed(library, servo, answer, "27000001", "", 1);
    OpenWhileProbed(library, servo, answer, "", port, 2);
}

}  // namespace
}  // namespace Corvelin::MotionControl
