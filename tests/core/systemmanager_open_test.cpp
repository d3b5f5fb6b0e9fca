/*
 * Drives the system manager through a test bed that puts controllers behind a pseudo-terminal,
 * loopback or simulated wire, and checks opening, using and closing devices from end to end. A
 * typical test adds controllers, opens one by serial number, talks to the module behind the handle
 * and closes it. It then compares result codes, log lines and the requests the controller
 * recorded: the log tells how many streams were created and released, the requests tell when
 * devices were connected and disconnected. Later tests cover racks with bays, anonymous opens,
 * lost connections, racing threads and waits ended by a close or shutdown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/systemmanager.h"
#include "devices/featurelookup.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/features/framework/inotificationdevicefeature.h"
#include "devices/features/motion/iendofmovemessagesdevicefeature.h"
#include "devices/ipackethandlerregistration.h"
#include "devices/qelsubchannel.h"
#include "support/openbed.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using Testing::OpenBed;
using Testing::Wire;

// Limit for waits on work done by other threads; a wait that runs out fails the test, so the limit
// has to suit a slow machine.
constexpr auto OpenPatience = 60s;
constexpr std::uint32_t Servo = 27000123;
// The same number as Servo, as text: opens go by a string identifier, while the bed finds a
// controller by number. The two must be changed together.
constexpr const char* ServoString = "27000123";
constexpr ZORV_OperatingMode Modes = 0x100;

// True when `expected` appears in `lines` in this order (other lines may
// come between).
bool OpenedInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    // Each search starts where the last match ended, so order counts: for a, b the lines a, x, b
    // pass and the lines b, a fail.
    auto at = lines.begin();
    for (const auto& line : expected) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end()) {
            return false;
        }
        // Steps past the match, so that one line cannot serve two equal expected entries.
        ++at;
    }
    return true;
}

// Counts lines equal to the whole text; CountContaining also accepts the text inside a longer
// line.
std::size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// A line counts once, however often the text occurs in it.
std::size_t CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.find(text) != std::string::npos; }));
}

// Streams released for good by the lines logged after `mark`.
std::size_t ReleasedSince(OpenBed& bed, std::size_t mark) {
    // The mark is a log size taken earlier and must not exceed the present size, or the range is
    // invalid. With 40 lines then and 46 now, the last 6 are searched.
    const auto events = bed.LoggedEvents();
    // A release that leaves other users logs a higher use count and does not match; only the last
    // user's release brings it to 0.
    return CountContaining(std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(mark), events.end()),
                           "[ReleaseDataStream] [Complete (useCount=0");
}

// The handle is returned and the outcome goes to result; a failed open gives InvalidHandle along
// with the code.
std::uint32_t Open(OpenBed& bed, const std::string& device, ResultCode& result, const std::string& transport = "",
                   ZORV_OperatingMode modes = Modes) {
    return bed.Manager().Open(device, transport, modes, result);
}

// The device behind `handle` answers a hardware-information request.
ResultCode AskForHardwareInfo(OpenBed& bed, std::uint32_t handle, ZORV_HardwareInfo& info) {
    // Goes from handle to module, from module to feature, and only then to the device. The first
    // step that fails returns its own code, so a closed handle gives InvalidHandle without a
    // request being sent.
    std::shared_ptr<Devices::IQelModule> module;
    if (const ResultCode found = bed.Manager().GetCreatedModule(handle, module); found != ResultCode::Success) {
        return found;
    }
    // A plain pointer found through the module; the shared pointer above keeps the module alive
    // while it is used.
    Devices::Features::IHardwareInfoDeviceFeature* feature = nullptr;
    if (const ResultCode found = Devices::FindFeature<Devices::Features::IHardwareInfoDeviceFeature>(*module, feature);
        found != ResultCode::Success) {
        return found;
    }
    return feature->GetHardwareInfo(&info, 2000ms);
}

// Rebuilds the log line of a refused close for an exact comparison. The 0x is literal text, so
// uppercase affects only the digits: 255 becomes 0xFF.
std::string UnableToClose(std::uint32_t handle) {
    std::ostringstream text;
    text << "Unable to close 0x" << std::uppercase << std::hex << handle
         << ": Device handle does not represent an open device";
    return text.str();
}

class OpenOnEachWire : public ::testing::TestWithParam<Wire> {};

TEST_P(OpenOnEachWire, OpensUsesAndClosesTheDevice) {
    OpenBed bed(GetParam());
    // A wire that cannot be set up on this machine skips the test instead of failing it.
    if (!bed.IsAvailable()) {
        GTEST_SKIP() << bed.UnavailableReason();
    }
    bed.AddController(Servo);

    // Starts as something other than the expected code, so that an Open which never writes it is
    // caught; tests that expect a failure start from Success.
    ResultCode result = ResultCode::Fail;
    const std::uint32_t handle = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);
    ASSERT_NE(handle, InvalidHandle);
    const auto events = bed.LoggedEvents();
    EXPECT_THAT(events, Contains(R"(Open("27000123" on ""))"));
    // The mode is part of the text because the search for a device can open a stream of its own,
    // which must not be counted here.
    EXPECT_EQ(CountContaining(events, R"([Complete. Created new datastream (useCount=1, mode="GeneralUse")])"), 1u);
    // Waits instead of looking once, since the controller may record the requests a little after
    // the open has returned. 0x50 is the address the requests carry.
    EXPECT_TRUE(bed.WaitForRequestsInOrder(Servo, OpenBed::ConnectRequests(0x50)))
        << ::testing::PrintToString(bed.Requests(Servo));

    ZORV_HardwareInfo info{};
    EXPECT_EQ(AskForHardwareInfo(bed, handle, info), ResultCode::Success);
    // The unary plus hands the macro a copy of the value instead of a reference to the struct's
    // field.
    EXPECT_EQ(+info.serialNumber, Servo);
    std::shared_ptr<Devices::IQelDevice> device;
    ASSERT_EQ(bed.Manager().GetCreatedDevice(handle, device), ResultCode::Success);
    EXPECT_STREQ(device->GetDeviceInfo()->device, ServoString);

    // Taken just before the close, so that streams released during the open are left out of the
    // count.
    const std::size_t mark = bed.LoggedEvents().size();
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
    EXPECT_TRUE(bed.WaitForRequestsInOrder(Servo, OpenBed::FinalCloseRequests(0x50)));
    EXPECT_EQ(ReleasedSince(bed, mark), 1u);
    // It is the handle that has ended here: the shared pointer from the earlier lookup still holds
    // the device object when this call is made.
    EXPECT_EQ(bed.Manager().GetCreatedDevice(handle, device), ResultCode::InvalidHandle);
}

// Applies to each TEST_P of the fixture, also to the one defined further down, so both run once on
// each of the three wires.
INSTANTIATE_TEST_SUITE_P(Wires, OpenOnEachWire,
                         ::testing::Values(Wire::PseudoTerminal, Wire::Loopback, Wire::Simulated),
                         [](const auto& each) { return Testing::WireName(each.param); });

// Every stream reports what it wrote: the packets-transceived callback of an
// open device sees each request as sent (2) and each reply as received (1),
// on every wire.
TEST_P(OpenOnEachWire, TheTransceivedCallbackSeesEachRequestSentAndEachReplyReceived) {
    OpenBed bed(GetParam());
    if (!bed.IsAvailable()) {
        GTEST_SKIP() << bed.UnavailableReason();
    }
    bed.AddController(Servo);
    ResultCode result = ResultCode::Fail;
    const std::uint32_t handle = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);
    std::shared_ptr<Devices::IQelModule> module;
    ASSERT_EQ(bed.Manager().GetCreatedModule(handle, module), ResultCode::Success);
    // The callback reaches this local object through its user data, so the handler is unregistered
    // below, before the recorder goes out of scope.
    Testing::CallbackRecorder packets;
    ASSERT_EQ(module->RegisterPacketsTransceivedHandler(&Testing::CallbackRecorder::OnPacketsTransceived,
                                                        packets.UserData()),
              ResultCode::Success);

    ZORV_HardwareInfo info{};
    // Each request waits for its reply before the next is sent, so three rounds should give three
    // packets in each direction.
    for (int request = 0; request < 3; ++request) {
        ASSERT_EQ(AskForHardwareInfo(bed, handle, info), ResultCode::Success);
    }
    EXPECT_TRUE(packets.WaitForTransceived(ZORV_PacketDirection_Received, 3, OpenPatience));
    ASSERT_TRUE(packets.WaitForTransceived(ZORV_PacketDirection_Sent, 3, OpenPatience));
    // Each sent packet must equal these six bytes in full; the fifth is the controller's address.
    const Testing::Bytes request{std::byte{0x05}, std::byte{0x00}, std::byte{0x01},
                                 std::byte{0x00}, std::byte{0x50}, std::byte{0x01}};
    std::size_t sent = 0;
    for (const auto& each : packets.TransceivedPackets()) {
        if (each.direction == ZORV_PacketDirection_Sent) {
            EXPECT_EQ(each.packet, request);
            ++sent;
        }
    }
    // An exact count, so that a write reported twice fails as well as one not reported; the wait
    // above does not check for extra packets.
    EXPECT_EQ(sent, 3u);
    EXPECT_EQ(module->UnregisterPacketsTransceivedHandler(&Testing::CallbackRecorder::OnPacketsTransceived),
              ResultCode::Success);
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
}

TEST(SystemManagerOpen, ADeviceNotListedButAnsweringOnTheTransportIsFoundByOneForegroundPass) {
    OpenBed bed(Wire::Loopback);
    bed.AddController(Servo);
    ResultCode result = ResultCode::Fail;
    const std::uint32_t handle = Open(bed, ServoString, result, bed.Transport());
    ASSERT_EQ(result, ResultCode::Success);
    const auto events = bed.LoggedEvents();
    // A search logs this text at its start and at its end, so 2 means one search; a second one
    // would make it 4.
    EXPECT_EQ(CountContaining(events, "DiscoverDevice(deviceId=\"27000123\""), 2u) << "the start and the end";
    EXPECT_THAT(events, Contains("DiscoverDevice(deviceId=\"27000123\", logicalChannelNumber=\"\", transportStr=\"" +
                                 bed.Transport() + "\") [Returned Success]"));
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
}

// Opens that fail leave no handle, no device and no stream behind.
struct FailedOpen {
    // Becomes the name of the generated test, so it must be unique among the cases and hold only
    // letters, digits or underscores.
    const char* name;
    std::string identifier;
    // Runs after the controller is added and before the open. Four of the five cases need no
    // change; the last makes the controller's stage be refused.
    std::function<void(OpenBed&)> arrange;
    ResultCode expected;
    // Compared with whole log lines, so it must match to the last character, with the identifier
    // as it was passed in.
    std::string line;
};

class FailedOpens : public ::testing::TestWithParam<FailedOpen> {};

TEST_P(FailedOpens, GiveTheCodeAndTheLineAndKeepNothing) {
    const FailedOpen& failure = GetParam();
    OpenBed bed(Wire::Loopback);
    bed.AddController(Servo);
    failure.arrange(bed);

    ResultCode result = ResultCode::Success;
    EXPECT_EQ(Open(bed, failure.identifier, result), InvalidHandle);
    EXPECT_EQ(result, failure.expected);
    const auto events = bed.LoggedEvents();
    EXPECT_THAT(events, Contains(failure.line)) << ::testing::PrintToString(events);
    // Compares streams created with streams brought down to no users, so it also holds for a case
    // that fails before a stream is opened: 0 equals 0.
    EXPECT_EQ(CountContaining(events, "Created new datastream"), CountContaining(events, "(useCount=0"))
        << "every stream opened for the device is released";
}

// An identifier is a serial number, optionally followed by a dash and a channel. A dash with
// nothing after it is InvalidArgument, a channel that is no number or does not exist is Fail, and
// a serial number that is not found is DeviceNotFound.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedOpens,
    ::testing::Values(
        FailedOpen{"TrailingDash", "27000123-", [](OpenBed&) {}, ResultCode::InvalidArgument,
                   R"(Unable to open transport for "27000123-" - Expected logical channel number after "-")"},
        FailedOpen{"ChannelNotANumber", "27000123-x", [](OpenBed&) {}, ResultCode::Fail,
                   R"(GetCreatedQelDevice(deviceId="27000123", logicalChannelNumber="x") [Unable to retrieve logical child])"},
        FailedOpen{"NoSuchChannel", "27000123-2", [](OpenBed&) {}, ResultCode::Fail,
                   R"(Open device (27000123-2 on "") failed: Error code 5 (Fail))"},
        FailedOpen{"FoundNowhere", "99000001", [](OpenBed&) {}, ResultCode::DeviceNotFound,
                   R"(Open device (99000001 on "") failed: Error code 2 (DeviceNotFound))"},
        FailedOpen{"ModesRefused", ServoString, [](OpenBed& bed) { bed.RefuseTheStage(); },
                   ResultCode::ConnectedProductNotSupported,
                   R"(Open device (27000123 on "") failed: Unable to set operating modes, error code 23 (ConnectedProductNotSupported): the stage the controller reports is not supported)"}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(SystemManagerOpen, AMissingChannelOfAnOpenDeviceFailsAtOnceWithoutMakingItAgain) {
    OpenBed bed(Wire::Loopback);
    bed.AddController(Servo);
    ResultCode result = ResultCode::Fail;
    const std::uint32_t handle = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);
    // Both name the open device's serial number with a channel it cannot supply, so the manager
    // has to answer from the device it already holds.
    for (const std::string identifier : {"27000123-x", "27000123-2"}) {
        EXPECT_EQ(Open(bed, identifier, result), InvalidHandle);
        EXPECT_EQ(result, ResultCode::Fail) << identifier;
    }
    // Each device object made adds an entry, so a size of 1 after three opens shows that the two
    // failed ones made nothing.
    EXPECT_EQ(bed.MadeTypes().size(), 1u);
    EXPECT_EQ(CountContaining(bed.LoggedEvents(), "DiscoverDevice("), 2u) << "only the first open searched";
    // Cleaning up after the failed opens must not take away the first open's hold on the device,
    // so it has to answer still.
    ZORV_HardwareInfo info{};
    EXPECT_EQ(AskForHardwareInfo(bed, handle, info), ResultCode::Success);
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
}

TEST(SystemManagerOpen, ModesRefusedShutTheDeviceDownAndReleaseTheStream) {
    OpenBed bed(Wire::Loopback);
    bed.AddController(Servo);
    bed.RefuseTheStage();
    ResultCode result = ResultCode::Success;
    EXPECT_EQ(Open(bed, ServoString, result), InvalidHandle);
    EXPECT_EQ(result, ResultCode::ConnectedProductNotSupported);
    // The caller got no handle and so has nothing to close; the manager itself must send the final
    // close requests and give the stream back.
    EXPECT_TRUE(bed.WaitForRequestsInOrder(Servo, OpenBed::FinalCloseRequests(0x50)));
    const auto events = bed.LoggedEvents();
    EXPECT_EQ(CountContaining(events, "Created new datastream"), 2u) << "the probe's and the device's";
    EXPECT_EQ(CountContaining(events, "[ReleaseDataStream] [Complete (useCount=0"), 2u) << "both released";
}

TEST(SystemManagerOpen, OpeningTwiceGivesTwoHandlesAndTheLastCloseShutsDown) {
    OpenBed bed(Wire::Simulated);
    bed.AddController(Servo);
    ResultCode result = ResultCode::Fail;
    const std::uint32_t first = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);
    const std::uint32_t second = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);
    // Nothing else takes a handle between the two opens, and handles are given out counting
    // upward.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(bed.MadeTypes().size(), 1u);
    // The last connect request stands for the whole sequence. Seen twice with one device made, it
    // shows that the second open sent the sequence again over the same object.
    const std::string startUpdates = OpenBed::ConnectRequests(0x50).back();
    EXPECT_EQ(CountOf(bed.Requests(Servo), startUpdates), 2u) << "the connect sequence ran again";

    EXPECT_EQ(bed.Manager().Close(first), ResultCode::Success);
    // The last request of the final close marks a full shutdown of the device. It must not appear
    // while the second handle is still open.
    const std::string disconnect = OpenBed::FinalCloseRequests(0x50).back();
    EXPECT_EQ(CountOf(bed.Requests(Servo), disconnect), 0u);
    ZORV_HardwareInfo info{};
    EXPECT_EQ(AskForHardwareInfo(bed, second, info), ResultCode::Success);

    EXPECT_EQ(bed.Manager().Close(second), ResultCode::Success);
    EXPECT_TRUE(bed.WaitForRequestsInOrder(Servo, OpenBed::FinalCloseRequests(0x50)));
    EXPECT_EQ(CountContaining(bed.LoggedEvents(), "[ReleaseDataStream] [Complete (useCount=0"), 1u);
}

TEST(SystemManagerOpen, CloseAndLookUpRefuseHandlesThatAreNotOpenDevices) {
    OpenBed bed(Wire::Simulated);
    bed.SetSubchannels(1);
    bed.AddController(Servo);
    ResultCode result = ResultCode::Fail;
    const std::uint32_t handle = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);
    std::uint32_t channel = InvalidHandle;
    ASSERT_EQ(bed.Manager().GetSubchannel(handle, 1, &channel), ResultCode::Success);

    // The subchannel's handle is valid for looking up its module, but only the handle of a device
    // can be closed.
    EXPECT_EQ(bed.Manager().Close(channel), ResultCode::InvalidHandle) << "a subchannel handle";
    ZORV_HardwareInfo info{};
    EXPECT_EQ(AskForHardwareInfo(bed, handle, info), ResultCode::Success) << "the device stays open";
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
    // Covers the invalid value, a number that was not given out here, and a handle that was open
    // until the close above. All three get the same code and a log line with their own number.
    for (const std::uint32_t refused : {InvalidHandle, handle + 1000, handle}) {
        EXPECT_EQ(bed.Manager().Close(refused), ResultCode::InvalidHandle);
        EXPECT_THAT(bed.LoggedEvents(), Contains(UnableToClose(refused)));
        std::shared_ptr<Devices::IQelModule> module;
        EXPECT_EQ(bed.Manager().GetCreatedModule(refused, module), ResultCode::InvalidHandle);
    }
    EXPECT_THAT(bed.LoggedEvents(), Contains(UnableToClose(channel)));

    // Once the system is shut down, that state is reported ahead of faults in the arguments: the
    // same closed handle that gave InvalidHandle above now gives StartRequired.
    ASSERT_EQ(bed.Manager().Shutdown(), ResultCode::Success);
    std::shared_ptr<Devices::IQelModule> module;
    EXPECT_EQ(bed.Manager().GetCreatedModule(handle, module), ResultCode::StartRequired);
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::StartRequired);
    EXPECT_EQ(Open(bed, ServoString, result), InvalidHandle);
    EXPECT_EQ(result, ResultCode::StartRequired);
    EXPECT_EQ(Open(bed, "", result, "type=simulated,1"), InvalidHandle);
    EXPECT_EQ(result, ResultCode::StartRequired) << "an anonymous open needs the system started too";
}

TEST(SystemManagerOpen, SubchannelsGetHandlesThatCloseWithTheirDevice) {
    OpenBed bed(Wire::Simulated);
    bed.SetSubchannels(2);
    bed.AddController(Servo);
    ResultCode result = ResultCode::Fail;
    const std::uint32_t handle = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);

    std::uint32_t first = InvalidHandle;
    std::uint32_t second = InvalidHandle;
    ASSERT_EQ(bed.Manager().GetSubchannel(handle, 1, &first), ResultCode::Success);
    ASSERT_EQ(bed.Manager().GetSubchannel(handle, 2, &second), ResultCode::Success);
    // A set drops duplicates, so three entries mean that the device and its subchannels have three
    // different handles.
    EXPECT_EQ(std::set<std::uint32_t>({handle, first, second}).size(), 3u);
    // A marker that no call below may overwrite: a refused GetSubchannel leaves its output as it
    // was.
    std::uint32_t untouched = 77;
    // Channels count from 1, so with two subchannels 3 is the first number past the end.
    EXPECT_EQ(bed.Manager().GetSubchannel(handle, 3, &untouched), ResultCode::InvalidArgument);
    EXPECT_EQ(untouched, 77u);
    EXPECT_EQ(bed.Manager().GetSubchannel(handle, 1, nullptr), ResultCode::InvalidArgument);
    // Here an unsuitable handle is InvalidArgument, while Close and the lookups say InvalidHandle.
    // The end of the test expects the same code for the handle of a closed device.
    EXPECT_EQ(bed.Manager().GetSubchannel(first, 1, &untouched), ResultCode::InvalidArgument);
    std::shared_ptr<Devices::IQelModule> module;
    ASSERT_EQ(bed.Manager().GetCreatedModule(second, module), ResultCode::Success);
    std::int64_t number = 0;
    // The cast shows that the handle leads to the subchannel itself and not to the device that
    // owns it; the channel number then tells which of the two it is.
    auto* subchannel = dynamic_cast<Devices::QelSubchannel*>(module.get());
    ASSERT_NE(subchannel, nullptr);
    ASSERT_TRUE(subchannel->GetLogicalChannelNumber(number));
    EXPECT_EQ(number, 2);
    std::shared_ptr<Devices::IQelDevice> device;
    EXPECT_EQ(bed.Manager().GetCreatedDevice(second, device), ResultCode::InvalidHandle) << "not a device";

    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
    // The caller does not close these handles; closing the device must take them back with it.
    for (const std::uint32_t channel : {first, second}) {
        EXPECT_EQ(bed.Manager().GetCreatedModule(channel, module), ResultCode::InvalidHandle);
    }
    EXPECT_EQ(bed.Manager().GetSubchannel(handle, 1, &untouched), ResultCode::InvalidArgument);
}

// A rack and two bays on one loopback wire, each a controller with its own serial number and
// address: 0x11 for the rack, 0x21 and 0x22 for the bays. A bay can be opened by its own serial
// number or as a channel of the rack.
class RackTest : public ::testing::Test {
protected:
    void SetUp() override {
        bed.AddController(Rack, 0x11, 2);
        bed.AddController(Bay1, 0x21);
        bed.AddController(Bay2, 0x22);
    }

    static constexpr std::uint32_t Rack = 103000001;
    static constexpr std::uint32_t Bay1 = 104000001;
    static constexpr std::uint32_t Bay2 = 104000002;
    // The framework builds a new fixture for each test, so no handles, log lines or requests carry
    // over from one to the next.
    OpenBed bed{Wire::Loopback};
};

TEST_F(RackTest, BaysShareTheRackAndTheLastCloseShutsAllDown) {
    ResultCode result = ResultCode::Fail;
    const std::uint32_t bay1 = Open(bed, std::to_string(Bay1), result);
    ASSERT_EQ(result, ResultCode::Success);
    const std::uint32_t bay2 = Open(bed, std::to_string(Bay2), result);
    ASSERT_EQ(result, ResultCode::Success);
    // Listed in the order they were made: 0 is the rack, 1 a bay. The rack comes first although
    // only bays were asked for, and a second rack would show as another 0.
    EXPECT_EQ(bed.MadeTypes(), (std::vector<ZORV_DeviceType>{0, 1, 1})) << "the rack and its bays, made once";
    EXPECT_EQ(CountContaining(bed.LoggedEvents(), "[Complete. Created new datastream (useCount=1, mode=\"GeneralUse\")]"),
              1u);

    const std::string rackDisconnect = OpenBed::FinalCloseRequests(0x11).back();
    // Disconnects may already have been sent before anything is closed, so this count is the
    // baseline and the checks below look at the difference from it.
    const std::size_t probes = CountOf(bed.Requests(Rack), rackDisconnect);
    const std::string bayDisconnect = OpenBed::FinalCloseRequests(0x22).back();
    const std::size_t bayProbes = CountOf(bed.Requests(Bay2), bayDisconnect);
    // Marks the log before the first close; it is set again before the second, so each close is
    // judged by its own lines.
    std::size_t mark = bed.LoggedEvents().size();
    EXPECT_EQ(bed.Manager().Close(bay1), ResultCode::Success);
    // The other bay must go on answering through the shared rack and stream after its neighbour is
    // closed.
    ZORV_HardwareInfo info{};
    EXPECT_EQ(AskForHardwareInfo(bed, bay2, info), ResultCode::Success);
    EXPECT_EQ(CountOf(bed.Requests(Rack), rackDisconnect), probes) << "closing one bay shuts nothing down";
    EXPECT_EQ(ReleasedSince(bed, mark), 0u);

    mark = bed.LoggedEvents().size();
    EXPECT_EQ(bed.Manager().Close(bay2), ResultCode::Success);
    // Waited for before the counts are taken, because the controller can record requests after
    // Close has returned.
    ASSERT_TRUE(bed.WaitForRequestsInOrder(Rack, OpenBed::FinalCloseRequests(0x11))) << "the rack's final close";
    EXPECT_EQ(CountOf(bed.Requests(Rack), rackDisconnect), probes + 1);
    EXPECT_EQ(CountOf(bed.Requests(Bay2), bayDisconnect), bayProbes) << "bays are shut down without one";
    // Rack and bays share one stream, so the last close releases exactly one.
    EXPECT_EQ(ReleasedSince(bed, mark), 1u);
}

TEST_F(RackTest, ALogicalChannelOfTheRackIsItsBay) {
    ResultCode result = ResultCode::Fail;
    // Gives the identifier 103000001-2. The open returns the bay itself, so the device reports the
    // serial number of Bay2 and not that of the rack.
    const std::uint32_t handle = Open(bed, std::to_string(Rack) + "-2", result);
    ASSERT_EQ(result, ResultCode::Success);
    std::shared_ptr<Devices::IQelDevice> device;
    ASSERT_EQ(bed.Manager().GetCreatedDevice(handle, device), ResultCode::Success);
    EXPECT_STREQ(device->GetDeviceInfo()->device, "104000002");
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
}

TEST_F(RackTest, ShutdownClosesEveryOpenDeviceInHandleOrder) {
    ResultCode result = ResultCode::Fail;
    // Bay2 is opened first and gets the earlier handle, so the order of handles differs from the
    // order of serial numbers and the log shows which one the shutdown follows.
    const std::uint32_t bay2 = Open(bed, std::to_string(Bay2), result);
    ASSERT_EQ(result, ResultCode::Success);
    const std::uint32_t bay1 = Open(bed, std::to_string(Bay1), result);
    ASSERT_EQ(result, ResultCode::Success);
    const std::size_t probes = CountOf(bed.Requests(Rack), OpenBed::FinalCloseRequests(0x11).back());
    const std::size_t mark = bed.LoggedEvents().size();
    ASSERT_EQ(bed.Manager().Shutdown(), ResultCode::Success);

    // Rebuilds the shutdown's log line for one device. The hex flag is set after the serial number
    // is written, so that one stays decimal and only the handle is in hexadecimal.
    const auto line = [](std::uint32_t serial, std::uint32_t handle) {
        std::ostringstream text;
        text << "Device " << serial << " (handle 0x" << std::uppercase << std::hex << handle
             << ") is still open: Closing now";
        return text.str();
    };
    EXPECT_TRUE(OpenedInOrder(bed.LoggedEvents(), {line(Bay2, bay2), line(Bay1, bay1), "System shutdown complete"}));
    ASSERT_TRUE(bed.WaitForRequestsInOrder(Rack, OpenBed::FinalCloseRequests(0x11)));
    // Two handles are closed but there is one rack, so its disconnect is sent once more than
    // before and not twice.
    EXPECT_EQ(CountOf(bed.Requests(Rack), OpenBed::FinalCloseRequests(0x11).back()), probes + 1);
    EXPECT_EQ(ReleasedSince(bed, mark), 1u);
}

TEST(SystemManagerAnonymous, OpensTheTransportAsTheAnonymousDevice) {
    OpenBed bed(Wire::Loopback);
    bed.AddController(Servo);
    ResultCode result = ResultCode::Fail;
    // With neither an identifier nor a transport there is nothing to open, so the call is refused.
    EXPECT_EQ(Open(bed, "", result, ""), InvalidHandle);
    EXPECT_EQ(result, ResultCode::InvalidArgument);

    const std::uint32_t handle = Open(bed, "", result, bed.Transport());
    ASSERT_EQ(result, ResultCode::Success);
    std::shared_ptr<Devices::IQelDevice> device;
    ASSERT_EQ(bed.Manager().GetCreatedDevice(handle, device), ResultCode::Success);
    const ZORV_DeviceInfo info = *device->GetDeviceInfo();
    EXPECT_EQ(+info.deviceType, 23u);
    EXPECT_EQ(std::string(info.transport), bed.Transport());
    EXPECT_STREQ(info.device, "");
    // An anonymous open goes straight to the given transport, so no search may appear in the log.
    EXPECT_THAT(bed.LoggedEvents(), ::testing::Not(Contains(HasSubstr("DiscoverDevice("))));

    // The lookup must answer with a code when the anonymous device lacks a feature, so callers
    // have to check it before they use the pointer.
    Devices::Features::IEndOfMoveMessagesDeviceFeature* feature = nullptr;
    EXPECT_EQ(Devices::FindFeature<Devices::Features::IEndOfMoveMessagesDeviceFeature>(*device, feature),
              ResultCode::FunctionNotSupported);

    // Casts across from the device interface to another interface of the same object; null would
    // mean that this device takes no packet handlers.
    auto* packets = dynamic_cast<Devices::IPacketHandlerRegistration*>(device.get());
    ASSERT_NE(packets, nullptr);
    ASSERT_EQ(packets->RegisterPacketHandler(&Testing::CallbackRecorder::OnPacket, bed.Events().UserData()),
              ResultCode::Success);
    // Raw traffic: a request written through the device, and a packet from
    // an address that is nobody's in particular.
    const Testing::Bytes request = Testing::Hex("05 00 00 00 50 01");
    ASSERT_EQ(device->WritePacket(request.data(), static_cast<unsigned>(request.size())), ResultCode::Success);
    // The reply must be in before the next packet is sent; that fixes the order of the two entries
    // compared below.
    ASSERT_TRUE(bed.Events().WaitForPackets(1, OpenPatience));
    bed.Loopback()->Controller().Send(Testing::Hex("01 0F 00 00 01 33"));
    ASSERT_TRUE(bed.Events().WaitForPackets(2, OpenPatience));
    const auto received = bed.Events().Packets();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].size(), 90u) << "the reply from 0x50";
    // The packet arrives byte for byte as the controller sent it, though no request asked for it.
    EXPECT_EQ(Testing::ToHex(received[1]), "01 0F 00 00 01 33");

    const std::size_t mark = bed.LoggedEvents().size();
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
    EXPECT_EQ(ReleasedSince(bed, mark), 1u);
    // These bytes are the disconnect for address 0x50. Closing the anonymous device gives back its
    // stream but sends the controller no such request.
    EXPECT_EQ(CountOf(bed.Requests(Servo), "02 00 00 00 50 01"), 0u) << "no disconnect";
}

TEST(SystemManagerAnonymous, SharesTheStreamOfAnOpenDeviceAndLeavesItWorking) {
    OpenBed bed(Wire::Loopback);
    bed.AddController(Servo);
    ResultCode result = ResultCode::Fail;
    const std::uint32_t servo = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);
    const std::uint32_t anonymous = Open(bed, "", result, bed.Transport());
    ASSERT_EQ(result, ResultCode::Success);
    // Opening a transport that is already in use joins its stream, so the use count goes from 1 to
    // 2 and no second stream is made.
    EXPECT_EQ(CountContaining(bed.LoggedEvents(), "[Complete. Using existing datastream (useCount=2"), 1u);

    // The count so far is the baseline, since disconnects may have been sent before the anonymous
    // device is closed.
    const auto disconnects = CountOf(bed.Requests(Servo), "02 00 00 00 50 01");
    EXPECT_EQ(bed.Manager().Close(anonymous), ResultCode::Success);
    EXPECT_EQ(CountOf(bed.Requests(Servo), "02 00 00 00 50 01"), disconnects);
    // The count goes back from 2 to 1, so the stream stays open for the servo, which must still
    // answer below.
    EXPECT_EQ(CountContaining(bed.LoggedEvents(), "[ReleaseDataStream] [Complete (useCount=1"), 1u);
    ZORV_HardwareInfo info{};
    EXPECT_EQ(AskForHardwareInfo(bed, servo, info), ResultCode::Success);
    EXPECT_EQ(bed.Manager().Close(servo), ResultCode::Success);
}

// Registers the recorder for the device's notifications.
void ListenToNotifications(OpenBed& bed, std::uint32_t handle) {
    // The ASSERT macros need a function that returns void, and they leave only this function: the
    // calling test carries on after a failure here.
    std::shared_ptr<Devices::IQelModule> module;
    ASSERT_EQ(bed.Manager().GetCreatedModule(handle, module), ResultCode::Success);
    Devices::Features::INotificationDeviceFeature* handlers = nullptr;
    ASSERT_EQ(Devices::FindFeature<Devices::Features::INotificationDeviceFeature>(*module, handlers),
              ResultCode::Success);
    // The recorder belongs to the bed and not to this function, so it is still there when
    // notifications arrive later.
    ASSERT_EQ(handlers->AddNotificationHandler(&Testing::CallbackRecorder::OnNotification, bed.Events().UserData()),
              ResultCode::Success);
}

TEST(SystemManagerDisappearance, AnUnpluggedDeviceKeepsItsHandleFailsItsCallsAndClosesAtOnce) {
    OpenBed bed(Wire::PseudoTerminal);
    if (!bed.IsAvailable()) {
        GTEST_SKIP() << bed.UnavailableReason();
    }
    bed.AddController(Servo);
    ResultCode result = ResultCode::Fail;
    const std::uint32_t handle = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);
    // Registered before the terminal is unplugged, or the error notification could come before
    // anyone listens for it.
    ListenToNotifications(bed, handle);

    bed.Terminal()->Unplug();
    // The stream is known to have failed once this arrives. The request below must then fail at
    // its write and not run into its limit of 2000 ms.
    ASSERT_TRUE(bed.Events().WaitForNotifications(ZORV_NotificationId_DataStreamError, 1, OpenPatience));
    ZORV_HardwareInfo info{};
    const ResultCode failed = AskForHardwareInfo(bed, handle, info);
    EXPECT_NE(failed, ResultCode::Success);
    EXPECT_NE(failed, ResultCode::Timeout) << "the write fails, nothing is waited for";

    const std::size_t mark = bed.LoggedEvents().size();
    // Close succeeds and releases the stream even though the controller can no longer be reached.
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
    EXPECT_EQ(ReleasedSince(bed, mark), 1u);
    std::uint16_t count = 0;
    EXPECT_EQ(bed.Manager().GetDeviceListItemCount(count), ResultCode::Success);
    EXPECT_EQ(count, 0u) << "a serial port whose node is gone loses its devices once none is open";
}

TEST(SystemManagerDisappearance, AConnectionResetWhileOpenRecoversAndTheDeviceAnswersAgain) {
    OpenBed bed(Wire::Loopback);
    bed.AddController(Servo);
    ResultCode result = ResultCode::Fail;
    const std::uint32_t handle = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);
    ListenToNotifications(bed, handle);

    auto& peer = bed.Loopback()->Controller();
    // Listening stops before the connections are reset; otherwise the stream could connect again
    // at once and the request that must fail could succeed.
    peer.StopListening();
    peer.ResetConnections();
    ASSERT_TRUE(bed.Events().WaitForNotifications(ZORV_NotificationId_DataStreamError, 1, OpenPatience));
    ZORV_HardwareInfo info{};
    EXPECT_NE(AskForHardwareInfo(bed, handle, info), ResultCode::Success);

    ASSERT_TRUE(peer.StartListening());
    // The stream connects again without a new open. The request waits for this notification, and
    // the handle from before the reset must still serve.
    ASSERT_TRUE(bed.Events().WaitForNotifications(ZORV_NotificationId_DataStreamOpened, 1, OpenPatience));
    EXPECT_EQ(AskForHardwareInfo(bed, handle, info), ResultCode::Success);
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
}

TEST(SystemManagerRaces, TwoThreadsOpeningOneDeviceGetOneDeviceAndTwoHandles) {
    OpenBed bed(Wire::Simulated);
    bed.AddController(Servo);
    // Each thread writes only its own element, and the elements are read after the join, so no
    // lock is needed.
    std::uint32_t handles[2] = {};
    ResultCode results[2] = {ResultCode::Fail, ResultCode::Fail};
    {
        std::thread other([&] { handles[1] = Open(bed, ServoString, results[1]); });
        handles[0] = Open(bed, ServoString, results[0]);
        other.join();
    }
    ASSERT_EQ(results[0], ResultCode::Success);
    ASSERT_EQ(results[1], ResultCode::Success);
    EXPECT_NE(handles[0], handles[1]);
    EXPECT_EQ(bed.MadeTypes().size(), 1u);

    EXPECT_EQ(bed.Manager().Close(handles[0]), ResultCode::Success);
    // The first close must leave the stream in use, whichever thread's handle it was; only the
    // second may bring the count to 0.
    EXPECT_EQ(CountContaining(bed.LoggedEvents(), "(useCount=0"), 0u);
    EXPECT_EQ(bed.Manager().Close(handles[1]), ResultCode::Success);
    EXPECT_EQ(CountContaining(bed.LoggedEvents(), "[ReleaseDataStream] [Complete (useCount=0"), 1u);
}

TEST(SystemManagerRaces, AnOpenRacingTheLastCloseGetsADeviceThatWorks) {
    OpenBed bed(Wire::Simulated);
    bed.AddController(Servo);
    ResultCode result = ResultCode::Fail;
    std::uint32_t handle = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        std::uint32_t next = InvalidHandle;
        ResultCode opened = ResultCode::Fail;
        // The open can come before the close and share the old device, or after it and get a new
        // one. Both are accepted, as long as the new handle leads to a device that answers.
        std::thread opener([&] { next = Open(bed, ServoString, opened); });
        EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
        opener.join();
        ASSERT_EQ(opened, ResultCode::Success);
        ZORV_HardwareInfo info{};
        ASSERT_EQ(AskForHardwareInfo(bed, next, info), ResultCode::Success) << "mapped to a live device";
        // The new handle is the one closed in the next round, so each round again races an open
        // against the close of the only open handle.
        handle = next;
    }
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
}

// A device made while the previous object of the same serial is still
// shutting down waits for it: the controller sees the old disconnect before
// the new connect, never the other way round.
TEST(SystemManagerRaces, AReopenRacingTheLastCloseConnectsAfterTheOldDisconnect) {
    OpenBed bed(Wire::Loopback);
    bed.AddController(Servo);
    const auto connect = OpenBed::ConnectRequests(0x50);
    const auto finalClose = OpenBed::FinalCloseRequests(0x50);
    // Returns the size of the list when the request is not found. A search that starts there finds
    // nothing either, so the result of one search can be the start of the next.
    const auto indexOf = [](const std::vector<std::string>& requests, const std::string& request, std::size_t from) {
        for (std::size_t index = from; index < requests.size(); ++index) {
            if (requests[index] == request) {
                return index;
            }
        }
        return requests.size();
    };
    // Every open, of a kept device or a new one, sends the connect requests;
    // the controller records them a little after the open returns, so a
    // round starts once the last open's requests are all in.
    const auto connectedAfter = [&](std::size_t from) {
        std::vector<std::string> requests;
        // 6000 waits of 10 ms are at least 60 seconds, as long as OpenPatience. When they run out
        // the last record is returned as it is, and the caller's ASSERT_LT reports the missing
        // request.
        for (int wait = 0; wait < 6000; ++wait) {
            requests = bed.Requests(Servo);
            // The last connect request counts only if it comes after a first one, so both ends of
            // the sequence must have arrived.
            const std::size_t first = indexOf(requests, connect.front(), from);
            if (indexOf(requests, connect.back(), first) < requests.size()) {
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        return requests;
    };
    ResultCode result = ResultCode::Fail;
    std::uint32_t handle = Open(bed, ServoString, result);
    ASSERT_EQ(result, ResultCode::Success);
    ASSERT_TRUE(bed.WaitForRequestsInOrder(Servo, connect));
    // Index where the next round's part of the record begins; everything before it belongs to
    // opens that are already complete.
    std::size_t before = bed.Requests(Servo).size();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // The number of objects made so far; comparing it after the race tells whether the open
        // kept the old device or got a new one.
        const std::size_t made = bed.MadeTypes().size();
        // The handle is captured by value, because the next line assigns a new one to the variable
        // while this thread may still be running.
        std::thread closer([&bed, handle] { EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success); });
        handle = Open(bed, ServoString, result);
        closer.join();
        ASSERT_EQ(result, ResultCode::Success);
        const std::vector<std::string> requests = connectedAfter(before);
        const std::size_t connectAt = indexOf(requests, connect.front(), before);
        ASSERT_LT(indexOf(requests, connect.back(), connectAt), requests.size()) << ::testing::PrintToString(requests);
        // When the number is unchanged the open shared the old device, so there is no final close
        // whose place could be compared.
        if (bed.MadeTypes().size() != made) {
            // A new device connected: its first request follows the whole
            // of the old one's final close.
            const std::size_t disconnectAt = indexOf(requests, finalClose.back(), before);
            // A missing disconnect fails here too: its index would then be the size of the list,
            // which is greater than that of the connect request.
            EXPECT_LT(disconnectAt, connectAt) << ::testing::PrintToString(requests);
        }
        // With the last connect request at index 41 the next round searches from 42, so it cannot
        // mistake this round's requests for its own.
        before = indexOf(requests, connect.back(), connectAt) + 1;
    }
    EXPECT_EQ(bed.Manager().Close(handle), ResultCode::Success);
}

TEST(SystemManagerWaits, AWaitWithoutLimitEndsWithTransportClosedWhenNoReplyCanCome) {
    struct Case {
        const char* name;
        // Runs while the other thread is waiting for a reply, and must make that reply impossible:
        // once by closing the handle, once by breaking the connection.
        std::function<void(OpenBed&, std::uint32_t)> end;
    };
    const std::vector<Case> cases{
        {"closed on another thread", [](OpenBed& bed, std::uint32_t handle) { (void)bed.Manager().Close(handle); }},
        {"stream failed", [](OpenBed& bed, std::uint32_t) { bed.Loopback()->Controller().ResetConnections(); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        OpenBed bed(Wire::Loopback);
        bed.AddController(Servo);
        ResultCode result = ResultCode::Fail;
        const std::uint32_t handle = Open(bed, ServoString, result);
        ASSERT_EQ(result, ResultCode::Success);
        std::shared_ptr<Devices::IQelDevice> device;
        ASSERT_EQ(bed.Manager().GetCreatedDevice(handle, device), ResultCode::Success);

        auto* controller = bed.Controller(Servo);
        // The connect sequence is all in, so the next request is the one
        // waited for.
        ASSERT_TRUE(bed.WaitForRequestsInOrder(Servo, OpenBed::ConnectRequests(0x50)));
        // With n requests recorded, waiting for n + 1 shows that the waiter's request has gone out
        // before the case cuts it off.
        const std::size_t before = controller->Requests().size();
        // Starts as Success, which is not the expected code, so a value that was never stored
        // would fail the check.
        std::atomic<ResultCode> waited{ResultCode::Success};
        std::thread waiter([&] { waited.store(OpenBed::WaitWithoutLimit(*device)); });
        ASSERT_TRUE(controller->WaitForRequests(before + 1, OpenPatience));
        each.end(bed, handle);
        // The wait has no limit of its own, so this join returns only because the case has ended
        // it.
        waiter.join();
        EXPECT_EQ(waited.load(), ResultCode::TransportClosed);
        (void)bed.Manager().Close(handle);
    }
}

// An open under way as a shutdown begins (held in its discovery pass until
// the shutdown has ended every wait) gets its device only after that: the
// device's waits are ended too, so one without limit returns 16 at once
// instead of holding up the shutdown until the device's close.
TEST(SystemManagerWaits, ADeviceHandedOutDuringAShutdownHasItsWaitsEnded) {
    // The fake discovery lets the test decide when the pass finds the device. The simulation is
    // left unlisted, so the open has to go through that pass.
    OpenBed bed(Wire::Simulated, OpenBed::FakeDiscovery{});
    const auto listing = bed.AddUnlistedSimulation(Servo);
    std::promise<void> passEntered;
    std::promise<void> letThePassGo;
    // share() makes the future copyable, and with it the callback that captures it; a plain future
    // can only be moved.
    bed.Discovery().OnRequest([&, go = letThePassGo.get_future().share()] {
        // A promise takes a value only once and throws on a second, so the callback relies on
        // there being a single pass.
        passEntered.set_value();
        go.wait();
        // The device is added only after the signal, so the open cannot complete before the
        // shutdown is under way.
        bed.Manager().AddDiscoveredDevice(listing);
    });
    ResultCode openResult = ResultCode::Fail;
    std::thread opener([&] { (void)Open(bed, ServoString, openResult); });
    // The shutdown may begin only when the open is inside its pass; an open that came later would
    // be refused with StartRequired.
    ASSERT_EQ(passEntered.get_future().wait_for(OpenPatience), std::future_status::ready);
    // Inside the shutdown, after it has ended every wait: the open goes on
    // and hands its device out.
    std::future<ResultCode> waited;
    std::future_status waitEnded = std::future_status::timeout;
    // Only sets the callback; it runs inside the Shutdown call below, on which the whole order of
    // this test depends.
    bed.Simulation().OnShutdown([&] {
        letThePassGo.set_value();
        // Joined first, so that the open's result and the last device made are settled before they
        // are read.
        opener.join();
        // No handle reaches a device while the system shuts down.
        const std::shared_ptr<Devices::IQelDevice> device = bed.LastMade();
        // Returning here leaves waited without a state; the checks after the shutdown then report
        // the failure.
        if (openResult != ResultCode::Success || !device) {
            return;
        }
        // The async policy starts the wait on its own thread; a deferred one would not run until
        // get. The device is captured by value, so the object lives as long as the wait.
        waited = std::async(std::launch::async, [device] { return OpenBed::WaitWithoutLimit(*device); });
        // A guard only: the wait ends at once, or at the device's close
        // after this returns.
        waitEnded = waited.wait_for(OpenPatience);
    });
    EXPECT_EQ(bed.Manager().Shutdown(), ResultCode::Success);
    ASSERT_EQ(openResult, ResultCode::Success);
    ASSERT_TRUE(waited.valid());
    EXPECT_EQ(waitEnded, std::future_status::ready) << "the wait lasted until the device was closed";
    EXPECT_EQ(waited.get(), ResultCode::TransportClosed);
}

TEST(SystemManagerOpen, EthernetDiscoveryIsMissingUntilItExists) {
    OpenBed bed(Wire::Simulated);
    std::uint16_t found = 0;
    // Both addresses are the local machine's own, and the call must still end with Fail.
    EXPECT_EQ(bed.Manager().DiscoverEthernetDeviceInfo("127.0.0.1", "127.0.0.1", 40303, 1000, nullptr, 0, &found),
              ResultCode::Fail);
}

}  // namespace
}  // namespace Corvelin::MotionControl
