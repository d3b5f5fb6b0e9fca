// A controller unplugged and plugged back in under another serial name,
// through the C interface: fake steppers behind pseudo-terminals named as
// USB serial adapters, found by the library's foreground and background
// discovery. A port whose device node is gone loses its listing, so the
// controller opens on its new name; a port that is only held or refuses
// keeps its listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/hexbytes.h"
#include "support/scriptedcontroller.h"
#include "support/scriptedstepper.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;

constexpr auto Patience = 60s;
constexpr std::uint32_t Serial = 40000011;

// One stepper behind its own pseudo-terminal.
struct PluggedStepper {
    PluggedStepper() : controller(link, 0x50) { Testing::ScriptStepperChannel(controller, {Serial, 3, 3, 1, 5, false}); }

    bool Asked(std::uint16_t messageId) const {
        const auto requests = controller.Requests();
        return std::any_of(requests.begin(), requests.end(), [&](const Testing::Bytes& request) {
            return request.size() >= 2 &&
                   (std::to_integer<std::uint16_t>(request[0]) | std::to_integer<std::uint16_t>(request[1]) << 8) ==
                       messageId;
        });
    }

    Testing::PseudoTerminalLink link;
    Testing::ScriptedController controller;
};

// The device-list callbacks, heard for as long as the object lives.
struct ListChanges {
    ListChanges() {
        EXPECT_EQ(ZORV_RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange, recorder.UserData()),
                  ZORV_ResultCode_Success);
    }
    ~ListChanges() { ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange); }

    // The changes heard, in order: "+" for an added device, "-" for a
    // removed one, then its device string.
    std::vector<std::string> Heard() const {
        std::vector<std::string> heard;
        for (const auto& entry : recorder.DeviceListChanges()) {
            heard.push_back((entry.change == ZORV_DeviceListChange_DeviceAdded ? "+" : "-") + entry.device);
        }
        return heard;
    }

    CallbackRecorder recorder;
};

// The transports of the device list, after the count's discovery pass.
std::vector<std::string> ListedOn() {
    std::uint16_t count = 0;
    EXPECT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    std::vector<ZORV_DeviceInfo> records(count);
    std::uint16_t copied = 0;
    if (count != 0) {
        EXPECT_EQ(ZORV_GetDeviceListItems(0, count, records.data(), &copied), ZORV_ResultCode_Success);
    }
    std::vector<std::string> transports;
    for (std::uint16_t index = 0; index < copied; ++index) {
        transports.emplace_back(records[index].transport);
    }
    return transports;
}

struct Replug {
    const char* name;
    bool background;
};

void PrintTo(const Replug& replug, std::ostream* out) { *out << replug.name; }

class ReplugUnderAnotherNameTest : public ::testing::TestWithParam<Replug> {};

TEST_P(ReplugUnderAnotherNameTest, TheControllerOpensOnItsNewNameAndIsListedThereOnce) {
    auto first = std::make_unique<PluggedStepper>();
    if (!first->link.IsAvailable()) {
        GTEST_SKIP() << first->link.GetErrorText();
    }
    const std::string oldPort = first->link.GetPortPath();
    const bool background = GetParam().background;
    Testing::StartedLibrary library("", 10, background ? R"("deviceDiscovery.interval": 200)" : "");
    ASSERT_TRUE(library.IsStarted());
    ListChanges changes;
    const std::string serial = std::to_string(Serial);
    const auto searchConnections = [](const std::string& connections) {
        const std::string text = R"({"deviceDiscovery.connections": ")" + connections + R"("})";
        return ZORV_UpdateSystemSettings(text.c_str());
    };
    if (background) {
        ASSERT_EQ(searchConnections(oldPort), ZORV_ResultCode_Success);
    } else {
        std::uint32_t device = 0;
        ASSERT_EQ(ZORV_Open(serial.c_str(), oldPort.c_str(), ZORV_OperatingMode_Default, &device),
                  ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    }
    ASSERT_TRUE(changes.recorder.WaitForDeviceListChanges(1, Patience));
    ASSERT_EQ(changes.Heard(), std::vector<std::string>{"+" + serial});

    // Unplugged, and back under the next name while the old one is listed.
    first->link.Unplug();
    PluggedStepper second;
    ASSERT_TRUE(second.link.IsAvailable()) << second.link.GetErrorText();
    const std::string newPort = second.link.GetPortPath();
    std::uint32_t device = 0;
    if (background) {
        // Both names searched, as an application listing its ports would.
        ASSERT_EQ(searchConnections(oldPort + "," + newPort), ZORV_ResultCode_Success);
        ASSERT_TRUE(changes.recorder.WaitForDeviceListChanges(3, Patience));
        ASSERT_EQ(ZORV_Open(serial.c_str(), "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    } else {
        ASSERT_EQ(ZORV_Open(serial.c_str(), newPort.c_str(), ZORV_OperatingMode_Default, &device),
                  ZORV_ResultCode_Success);
    }

    ZORV_StepperStatus status{};
    EXPECT_EQ(ZORV_GetStepperStatus(device, &status, 2000), ZORV_ResultCode_Success);
    EXPECT_TRUE(second.Asked(0x0480));
    EXPECT_EQ(ListedOn(), std::vector<std::string>{newPort});
    ASSERT_TRUE(changes.recorder.WaitForDeviceListChanges(3, Patience));
    // Listed on the old name, removed from it once, listed on the new one.
    EXPECT_EQ(changes.Heard(), (std::vector<std::string>{"+" + serial, "-" + serial, "+" + serial}));
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
}

INSTANTIATE_TEST_SUITE_P(Discovery, ReplugUnderAnotherNameTest,
                         ::testing::Values(Replug{"OpenNamingTheNewPort", false},
                                           Replug{"BackgroundDiscoveryAndAnOpenNamingNoPort", true}),
                         ::testing::PrintToStringParamName());

// A listed port that fails for any other reason than a missing node keeps
// its listing, and an open still goes to it.
enum class Failure { NotATerminal, HeldByTheOpenDevice, TcpHostRefuses };

// A file the test made, removed however the test ends.
struct RemovedAtEnd {
    ~RemovedAtEnd() {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }
    std::filesystem::path path;
};

struct KeptListing {
    const char* name;
    Failure failure;
};

void PrintTo(const KeptListing& kept, std::ostream* out) { *out << kept.name; }

class ListingKeptTest : public ::testing::TestWithParam<KeptListing> {};

TEST_P(ListingKeptTest, APortThatOnlyFailsToOpenKeepsItsListing) {
    const Failure failure = GetParam().failure;
    std::unique_ptr<Testing::FramingScriptedLink> link;
    Testing::PseudoTerminalLink* terminal = nullptr;
    std::string connection;
    if (failure == Failure::TcpHostRefuses) {
        auto loopback = std::make_unique<Testing::LoopbackLink>();
        connection = loopback->Endpoint();
        link = std::move(loopback);
    } else {
        auto pseudoTerminal = std::make_unique<Testing::PseudoTerminalLink>();
        if (!pseudoTerminal->IsAvailable()) {
            GTEST_SKIP() << pseudoTerminal->GetErrorText();
        }
        connection = pseudoTerminal->GetPortPath();
        terminal = pseudoTerminal.get();
        link = std::move(pseudoTerminal);
    }
    auto controller = std::make_unique<Testing::ScriptedController>(*link, 0x50);
    Testing::ScriptStepperChannel(*controller, {Serial, 3, 3, 1, 5, false});
    Testing::StartedLibrary library(connection);
    ASSERT_TRUE(library.IsStarted());
    ListChanges changes;
    ASSERT_EQ(ListedOn(), std::vector<std::string>{connection});
    ASSERT_TRUE(changes.recorder.WaitForDeviceListChanges(1, Patience));
    const std::string serial = std::to_string(Serial);

    std::uint32_t device = 0;
    RemovedAtEnd notATerminal;
    switch (failure) {
    case Failure::NotATerminal:
        // The link leads to a node again, but not to a terminal.
        terminal->Unplug();
        notATerminal.path = std::filesystem::read_symlink(connection);
        ASSERT_TRUE(std::ofstream(notATerminal.path).good());
        break;
    case Failure::HeldByTheOpenDevice:
        ASSERT_EQ(ZORV_Open(serial.c_str(), "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
        terminal->Unplug();
        break;
    case Failure::TcpHostRefuses:
        controller.reset();
        link.reset();
        break;
    }

    EXPECT_EQ(ListedOn(), std::vector<std::string>{connection});
    if (failure == Failure::HeldByTheOpenDevice) {
        // Once closed, the gone port leaves the list.
        EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
        EXPECT_TRUE(ListedOn().empty());
        EXPECT_TRUE(changes.recorder.WaitForDeviceListChanges(2, Patience));
        EXPECT_EQ(changes.Heard(), (std::vector<std::string>{"+" + serial, "-" + serial}));
    } else {
        // The open goes to the listed port, as before.
        EXPECT_EQ(ZORV_Open(serial.c_str(), "", ZORV_OperatingMode_Default, &device),
                  ZORV_ResultCode_TransportNotAvailable);
        EXPECT_EQ(ListedOn(), std::vector<std::string>{connection});
        EXPECT_EQ(changes.Heard(), std::vector<std::string>{"+" + serial});
    }
}

INSTANTIATE_TEST_SUITE_P(Discovery, ListingKeptTest,
                         ::testing::Values(KeptListing{"SerialNodeThatIsNoTerminal", Failure::NotATerminal},
                                           KeptListing{"GoneSerialNodeHeldByTheOpenDevice",
                                                       Failure::HeldByTheOpenDevice},
                                           KeptListing{"TcpHostThatRefuses", Failure::TcpHostRefuses}),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace Corvelin::MotionControl
