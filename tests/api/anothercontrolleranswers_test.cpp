// Another controller answering where a device was listed or open, through
// the C interface: two scripted DC servos behind pseudo-terminals named as
// USB serial adapters, or behind loopback TCP listeners, that change places.
// A handle only ever drives the controller it was opened for: an open by
// serial number finds the device where it now answers (or gives 2), a device
// whose connection comes back to another controller gives 16, and the other
// controller gets nothing but the request for its hardware information.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/loopbackcontroller.h"
#include "support/scriptedbenchtoppiezo.h"
#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/scriptedproduct.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl::AnotherControllerAnswers {
namespace {

using namespace std::chrono_literals;

constexpr auto Patience = 60s;
// A connection refused for a while is tried again at the stream's recovery
// interval.
constexpr auto ReconnectPatience = 60s;
constexpr std::int64_t RequestWait = 2000;
constexpr std::uint32_t SerialX = 27000001;
constexpr std::uint32_t SerialY = 27000002;
constexpr std::uint16_t HardwareInfoRequest = 0x0005;
constexpr std::uint16_t Disconnect = 0x0002;
constexpr std::uint16_t StopUpdates = 0x0012;
const Testing::Bytes ProbeRequest{std::byte{0x05}, std::byte{0x00}, std::byte{0x00},
                                  std::byte{0x00}, std::byte{0x50}, std::byte{0x01}};

std::uint16_t MessageId(const Testing::Bytes& request) {
    return request.size() < 2 ? 0
                              : static_cast<std::uint16_t>(std::to_integer<std::uint16_t>(request[0]) |
                                                           std::to_integer<std::uint16_t>(request[1]) << 8);
}

// The requests that were neither for the hardware information nor the
// goodbye of a discovery probe (which follows the probe's own request for
// the hardware information, the one with parameter 0).
std::vector<std::uint16_t> OtherRequests(const Testing::ScriptedController& controller) {
    std::vector<std::uint16_t> others;
    const auto requests = controller.Requests();
    for (std::size_t index = 0; index < requests.size(); ++index) {
        const std::uint16_t id = MessageId(requests[index]);
        const bool probeGoodbye = id == Disconnect && index > 0 && requests[index - 1] == ProbeRequest;
        if (id != HardwareInfoRequest && !probeGoodbye) {
            others.push_back(id);
        }
    }
    return others;
}

// Waits until the controller has been sent `last` right after `before`:
// requests reach it in order, some time after the host wrote them, and a
// controller placed on the wire meanwhile would get the rest.
bool WaitForRequestsEndingWith(const Testing::ScriptedController& controller, std::uint16_t before,
                               std::uint16_t last) {
    constexpr std::size_t MostRequests = 1000;
    for (std::size_t count = 2; count < MostRequests; ++count) {
        if (!controller.WaitForRequests(count, Patience)) {
            return false;
        }
        const auto requests = controller.Requests();
        if (MessageId(requests[count - 2]) == before && MessageId(requests[count - 1]) == last) {
            return true;
        }
    }
    return false;
}

// Two wires (pseudo-terminals or loopback listeners) that stay in place,
// and the servo answering behind each, which a test may swap.
class TwoWires {
public:
    explicit TwoWires(bool pseudoTerminals) {
        for (auto& wire : wires_) {
            if (pseudoTerminals) {
                auto terminal = std::make_unique<Testing::PseudoTerminalLink>();
                available_ = available_ && terminal->IsAvailable();
                wire.connection = terminal->GetPortPath();
                wire.terminal = terminal.get();
                wire.link = std::move(terminal);
            } else {
                auto loopback = std::make_unique<Testing::LoopbackLink>();
                wire.connection = loopback->Endpoint();
                wire.loopback = loopback.get();
                wire.link = std::move(loopback);
            }
        }
    }
    ~TwoWires() {
        for (auto& wire : wires_) {
            wire.controller.reset();
        }
    }

    bool IsAvailable() const { return available_; }
    const std::string& Connection(int wire) const { return wires_[wire].connection; }

    // A servo of this serial number answers behind the wire from now on,
    // in place of the one there.
    Testing::ScriptedController& Place(int wire, std::uint32_t serialNumber) {
        auto& slot = wires_[wire];
        slot.controller.reset();
        slot.controller = std::make_unique<Testing::ScriptedController>(*slot.link, 0x50);
        Testing::DcServoScript script;
        script.serialNumber = serialNumber;
        Testing::ScriptDcServo(*slot.controller, script);
        return *slot.controller;
    }

    // The listener behind a loopback wire; null for a pseudo-terminal.
    Testing::LoopbackController* Listener(int wire) {
        return wires_[wire].loopback != nullptr ? &wires_[wire].loopback->Controller() : nullptr;
    }

    // The far end goes away and comes back at once.
    bool Drop(int wire) {
        auto& slot = wires_[wire];
        if (slot.terminal != nullptr) {
            return slot.terminal->Replace();
        }
        slot.loopback->Controller().CloseConnections();
        return true;
    }

private:
    struct Wire {
        std::string connection;
        std::unique_ptr<Testing::FramingScriptedLink> link;
        Testing::PseudoTerminalLink* terminal = nullptr;
        Testing::LoopbackLink* loopback = nullptr;
        std::unique_ptr<Testing::ScriptedController> controller;
    };
    Wire wires_[2];
    bool available_ = true;
};

// The code of `call`, the first request of a device after its stream came
// back, once the controller there was asked who it is: that ask may run out
// on a busy machine (4), and then the next request asks again.
template <typename Call>
ZORV_ResultCode OnceChecked(Call call) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    ZORV_ResultCode code = call();
    while (code == ZORV_ResultCode_Timeout && std::chrono::steady_clock::now() < deadline) {
        code = call();
    }
    return code;
}

std::uint32_t ReportedSerialNumber(std::uint32_t device) {
    ZORV_HardwareInfo info{};
    EXPECT_EQ(ZORV_GetHardwareInfo(device, &info, RequestWait), ZORV_ResultCode_Success);
    return info.serialNumber;
}

// The same, as the first request after the stream came back.
std::uint32_t ReportedSerialNumberOnceChecked(std::uint32_t device) {
    ZORV_HardwareInfo info{};
    EXPECT_EQ(OnceChecked([&] { return ZORV_GetHardwareInfo(device, &info, RequestWait); }), ZORV_ResultCode_Success);
    return info.serialNumber;
}

// Opens X by its serial number with `stream` recording its notifications,
// and makes a round trip: the connect's requests have all reached X.
std::uint32_t OpenXRecorded(Testing::CallbackRecorder& stream) {
    std::uint32_t device = 0;
    EXPECT_EQ(ZORV_Open(std::to_string(SerialX).c_str(), "", ZORV_OperatingMode_Default, &device),
              ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_RegisterNotificationHandler(device, &Testing::CallbackRecorder::OnNotification, stream.UserData()),
              ZORV_ResultCode_Success);
    EXPECT_EQ(ReportedSerialNumber(device), SerialX);
    return device;
}

// Closes `handle`, the last on `listener`'s wire, and waits until the host
// has ended its connection: whatever the close wrote came before that end.
void CloseLastOn(Testing::LoopbackController& listener, std::uint32_t handle) {
    const std::size_t ended = listener.PeerClosedCount();
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    EXPECT_TRUE(listener.WaitForPeerClosed(ended + 1, Patience));
}

struct Wires {
    const char* name;
    bool pseudoTerminals;
};

void PrintTo(const Wires& wires, std::ostream* out) { *out << wires.name; }

std::string WiresName(const ::testing::TestParamInfo<Wires>& each) { return each.param.name; }

const auto BothWires = ::testing::Values(Wires{"PseudoTerminals", true}, Wires{"LoopbackTcp", false});

class SwappedControllersTest : public ::testing::TestWithParam<Wires> {};

// X is listed on wire 0 and closed; X and Y then change places, both wires
// still there. Opening either by serial number drives that controller.
TEST_P(SwappedControllersTest, AnOpenBySerialNumberDrivesThatControllerWhereverItNowAnswers) {
    TwoWires wires(GetParam().pseudoTerminals);
    if (!wires.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    const Testing::ScriptedController& xOnWire0 = wires.Place(0, SerialX);
    wires.Place(1, SerialY);
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    Testing::CallbackRecorder changes;
    ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange, changes.UserData()),
              ZORV_ResultCode_Success);
    const std::string x = std::to_string(SerialX);
    const std::string y = std::to_string(SerialY);

    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open(x.c_str(), wires.Connection(0).c_str(), ZORV_OperatingMode_Default, &device),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    ASSERT_TRUE(WaitForRequestsEndingWith(xOnWire0, StopUpdates, Disconnect));

    Testing::ScriptedController& yOnWire0 = wires.Place(0, SerialY);
    Testing::ScriptedController& xOnWire1 = wires.Place(1, SerialX);
    // Listed on wire 0, where Y answers now: found again on wire 1.
    ASSERT_EQ(ZORV_Open(x.c_str(), wires.Connection(1).c_str(), ZORV_OperatingMode_Default, &device),
              ZORV_ResultCode_Success);
    EXPECT_EQ(ReportedSerialNumber(device), SerialX);
    ZORV_DeviceInfo info{};
    ASSERT_EQ(ZORV_GetDeviceInfo(device, &info), ZORV_ResultCode_Success);
    EXPECT_EQ(std::string(info.transport), wires.Connection(1));
    EXPECT_FALSE(xOnWire1.Requests().empty());
    // Y was asked who it is by the open, then by discovery's probe, which
    // said goodbye to it as to every controller it probes; nothing else.
    ASSERT_TRUE(yOnWire0.WaitForRequests(3, Patience));
    const auto toY = yOnWire0.Requests();
    ASSERT_EQ(toY.size(), 3u);
    EXPECT_EQ(MessageId(toY[0]), HardwareInfoRequest);
    EXPECT_EQ(toY[1], ProbeRequest);
    EXPECT_EQ(MessageId(toY[2]), Disconnect);
    EXPECT_TRUE(library.events.WaitForEventsContaining("reports serial number " + y + ", not " + x, 1, Patience));
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);

    // The pass that corrected the list has listed Y where it answers.
    ASSERT_EQ(ZORV_Open(y.c_str(), "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    EXPECT_EQ(ReportedSerialNumber(device), SerialY);
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);

    // X's listing on wire 0 was removed once.
    ASSERT_TRUE(changes.WaitForDeviceListChanges(4, Patience));
    const auto heard = changes.DeviceListChanges();
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(),
                            [&](const auto& change) {
                                return change.change == ZORV_DeviceListChange_DeviceRemoved && change.device == x;
                            }),
              1);
    ZORV_UnregisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange);
}

// The same, with X gone: the open finds nothing, and Y is driven by no one.
TEST_P(SwappedControllersTest, AnOpenOfAControllerThatAnswersNowhereGivesDeviceNotFound) {
    TwoWires wires(GetParam().pseudoTerminals);
    if (!wires.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    const Testing::ScriptedController& xOnWire0 = wires.Place(0, SerialX);
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const std::string x = std::to_string(SerialX);
    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open(x.c_str(), wires.Connection(0).c_str(), ZORV_OperatingMode_Default, &device),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    ASSERT_TRUE(WaitForRequestsEndingWith(xOnWire0, StopUpdates, Disconnect));

    Testing::ScriptedController& y = wires.Place(0, SerialY);
    EXPECT_EQ(ZORV_Open(x.c_str(), "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_DeviceNotFound);
    EXPECT_EQ(device, 0u);
    EXPECT_FALSE(y.Requests().empty());
    EXPECT_EQ(OtherRequests(y), std::vector<std::uint16_t>{});
}

INSTANTIATE_TEST_SUITE_P(Wires, SwappedControllersTest, BothWires, WiresName);

struct Takeover {
    const char* name;
    bool pseudoTerminals;
    bool sameControllerBack;
};

void PrintTo(const Takeover& takeover, std::ostream* out) { *out << takeover.name; }

class ConnectionTakenOverTest : public ::testing::TestWithParam<Takeover> {};

// X is open when its connection drops; what answers once it is back decides
// whether the handle goes on.
TEST_P(ConnectionTakenOverTest, AfterTheReopenAHandleDrivesOnlyItsOwnController) {
    TwoWires wires(GetParam().pseudoTerminals);
    if (!wires.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    wires.Place(0, SerialX);
    // Outlives the library: a notification may still be on its way as it
    // shuts down.
    Testing::CallbackRecorder stream;
    Testing::StartedLibrary library(wires.Connection(0));
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t device = OpenXRecorded(stream);
    ASSERT_NE(device, 0u);
    const bool same = GetParam().sameControllerBack;
    Testing::ScriptedController& back = wires.Place(0, same ? SerialX : SerialY);
    ASSERT_TRUE(wires.Drop(0));
    ASSERT_TRUE(stream.WaitForNotifications(ZORV_NotificationId_DataStreamOpened, 1, Patience));

    ZORV_VelocityParams velocity{};
    const auto getVelocity = [&] { return ZORV_GetVelocityParams(device, &velocity, RequestWait); };
    if (same) {
        EXPECT_EQ(OnceChecked(getVelocity), ZORV_ResultCode_Success);
        EXPECT_EQ(ReportedSerialNumber(device), SerialX);
        EXPECT_NE(OtherRequests(back), std::vector<std::uint16_t>{});
    } else {
        EXPECT_EQ(OnceChecked(getVelocity), ZORV_ResultCode_TransportClosed);
        ZORV_HardwareInfo info{};
        EXPECT_EQ(ZORV_GetHardwareInfo(device, &info, RequestWait), ZORV_ResultCode_TransportClosed);
        const ZORV_VelocityParams set{0, 100, 1000};
        EXPECT_EQ(ZORV_SetVelocityParams(device, &set), ZORV_ResultCode_TransportClosed);
        const unsigned char raw[6] = {0x05, 0x00, 0x00, 0x00, 0x50, 0x01};
        EXPECT_EQ(ZORV_WritePacket(device, raw, sizeof(raw)), ZORV_ResultCode_TransportClosed);
        EXPECT_TRUE(library.events.WaitForEventsContaining(
            "reports serial number " + std::to_string(SerialY) + ", not " + std::to_string(SerialX), 1, Patience));
        // Asked who it is, and sent nothing else, the close included.
        EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
        device = 0;
        EXPECT_FALSE(back.Requests().empty());
        EXPECT_EQ(OtherRequests(back), std::vector<std::uint16_t>{});
    }
    if (device != 0) {
        EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, ConnectionTakenOverTest,
                         ::testing::Values(Takeover{"PseudoTerminalOtherController", true, false},
                                           Takeover{"PseudoTerminalSameController", true, true},
                                           Takeover{"LoopbackTcpOtherController", false, false},
                                           Takeover{"LoopbackTcpSameController", false, true}),
                         [](const ::testing::TestParamInfo<Takeover>& each) { return std::string(each.param.name); });

// The connection drops and comes back, and the handle is closed before any
// request has asked the controller there who it is: the close asks nothing
// and sends nothing, so no reply is still on its way to whatever opens the
// port next (on a serial port that is the same wire, where a stray reply
// would put the next open's framing out of step).
TEST(ACloseAfterADropTest, AsksTheControllerBackNothingAndSendsItNothing) {
    TwoWires wires(false);
    wires.Place(0, SerialX);
    Testing::CallbackRecorder stream;
    Testing::StartedLibrary library(wires.Connection(0));
    ASSERT_TRUE(library.IsStarted());
    const std::uint32_t device = OpenXRecorded(stream);
    ASSERT_NE(device, 0u);

    const Testing::ScriptedController& back = wires.Place(0, SerialX);
    ASSERT_TRUE(wires.Drop(0));
    ASSERT_TRUE(stream.WaitForNotifications(ZORV_NotificationId_DataStreamOpened, 1, ReconnectPatience));
    CloseLastOn(*wires.Listener(0), device);
    EXPECT_EQ(back.Requests().size(), 0u);
}

// A benchtop piezo rack of two bays behind one loopback TCP listener, which
// another rack may take the place of.
class RackOnTheWire {
public:
    // A rack answers, its bays with these serial numbers, in place of the
    // one there.
    void Place(std::uint32_t bay1, std::uint32_t bay2) {
        for (auto& unit : units_) {
            unit.reset();
        }
        units_[0] = std::make_unique<Testing::ScriptedController>(link_, 0x11);
        units_[1] = std::make_unique<Testing::ScriptedController>(link_, 0x21);
        units_[2] = std::make_unique<Testing::ScriptedController>(link_, 0x22);
        Testing::ScriptYarriXRack(*units_[0], 2);
        Testing::ScriptProduct(*units_[1], Testing::YarriXBayTable(bay1));
        Testing::ScriptProduct(*units_[2], Testing::YarriXBayTable(bay2));
    }
    ~RackOnTheWire() {
        for (auto& unit : units_) {
            unit.reset();
        }
    }

    Testing::LoopbackLink& Link() { return link_; }
    // What the rack now on the wire was sent, other than requests for
    // hardware information: its motherboard (unit 0), bay 1 or bay 2.
    std::vector<std::uint16_t> OtherRequests(int unit) const {
        std::vector<std::uint16_t> others;
        for (const auto& request : units_[unit]->Requests()) {
            if (MessageId(request) != HardwareInfoRequest) {
                others.push_back(MessageId(request));
            }
        }
        return others;
    }
    // The same, for the motherboard and both bays.
    std::vector<std::uint16_t> OtherRequests() const {
        std::vector<std::uint16_t> others;
        for (int unit = 0; unit < 3; ++unit) {
            const auto more = OtherRequests(unit);
            others.insert(others.end(), more.begin(), more.end());
        }
        return others;
    }
    // The host's connection ends and another rack of these bays answers
    // once it connects again; nothing the first rack was sent reaches it.
    void Swap(std::uint32_t bay1, std::uint32_t bay2) {
        link_.Controller().StopListening();
        link_.Controller().CloseConnections();
        Place(bay1, bay2);
        EXPECT_TRUE(link_.Controller().StartListening());
    }
    // Closes `handle`, the last on the wire (CloseLastOn).
    void CloseLast(std::uint32_t handle) { CloseLastOn(link_.Controller(), handle); }

private:
    Testing::LoopbackLink link_;
    std::unique_ptr<Testing::ScriptedController> units_[3];
};

// A bay is open when its rack's connection drops and another rack answers
// once it is back: the bay's calls give 16, and its close sends nothing to
// the other rack, neither the goodbye to its motherboard nor a stop of
// updates to its other bay.
TEST(AnotherRackAnswersTest, ClosingTheBaySendsTheOtherRackNothing) {
    RackOnTheWire wire;
    wire.Place(91000001, 91000002);
    Testing::CallbackRecorder stream;
    Testing::StartedLibrary library(wire.Link().Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t bay = 0;
    ASSERT_EQ(ZORV_Open("91000001", "", ZORV_OperatingMode_Default, &bay), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(bay, &Testing::CallbackRecorder::OnNotification, stream.UserData()),
              ZORV_ResultCode_Success);
    EXPECT_EQ(ReportedSerialNumber(bay), 91000001u);

    wire.Swap(91000003, 91000004);
    ASSERT_TRUE(stream.WaitForNotifications(ZORV_NotificationId_DataStreamOpened, 1, ReconnectPatience));
    // The close is decided by what the bay's check found: made before it.
    ZORV_HardwareInfo info{};
    ASSERT_EQ(OnceChecked([&] { return ZORV_GetHardwareInfo(bay, &info, RequestWait); }),
              ZORV_ResultCode_TransportClosed);
    EXPECT_TRUE(library.events.WaitForEventsContaining("reports serial number 91000003, not 91000001", 1, Patience));

    wire.CloseLast(bay);
    EXPECT_EQ(wire.OtherRequests(), std::vector<std::uint16_t>{});
}

// Only bay 1 was swapped, within the same rack: bay 2 finds its own
// controller after the reopen, so the close still stops its updates and
// says goodbye to the rack, while the swapped bay is sent nothing.
TEST(AnotherRackAnswersTest, ABaySwappedWithinItsRackLeavesTheRestOfTheCloseAsItWas) {
    RackOnTheWire wire;
    wire.Place(91000001, 91000002);
    Testing::CallbackRecorder stream;
    Testing::StartedLibrary library(wire.Link().Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t bay1 = 0;
    std::uint32_t bay2 = 0;
    ASSERT_EQ(ZORV_Open("91000001", "", ZORV_OperatingMode_Default, &bay1), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Open("91000002", "", ZORV_OperatingMode_Default, &bay2), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(bay1, &Testing::CallbackRecorder::OnNotification, stream.UserData()),
              ZORV_ResultCode_Success);
    EXPECT_EQ(ReportedSerialNumber(bay1), 91000001u);
    EXPECT_EQ(ReportedSerialNumber(bay2), 91000002u);

    wire.Swap(91000003, 91000002);
    ASSERT_TRUE(stream.WaitForNotifications(ZORV_NotificationId_DataStreamOpened, 1, ReconnectPatience));
    ZORV_HardwareInfo info{};
    ASSERT_EQ(OnceChecked([&] { return ZORV_GetHardwareInfo(bay1, &info, RequestWait); }),
              ZORV_ResultCode_TransportClosed);
    EXPECT_EQ(ReportedSerialNumberOnceChecked(bay2), 91000002u);

    EXPECT_EQ(ZORV_Close(bay1), ZORV_ResultCode_Success);
    wire.CloseLast(bay2);
    EXPECT_EQ(wire.OtherRequests(1), std::vector<std::uint16_t>{});
    EXPECT_EQ(wire.OtherRequests(2), std::vector<std::uint16_t>{StopUpdates});
    EXPECT_EQ(wire.OtherRequests(0), std::vector<std::uint16_t>{Disconnect});
}

}  // namespace
}  // namespace Corvelin::MotionControl::AnotherControllerAnswers
