/*
 * Runs discovery passes on a LegacyDiscoveredTransport record and checks what each pass adds,
 * removes, logs and counts. Scripted controllers answer over a pseudo terminal or a loopback TCP
 * link, while the later tests pass in a transport information object whose streams and delays they
 * set by hand. The record remembers devices between passes, so most tests are sequences in which a
 * step depends on the ones before it.
 */
#include "discovery/legacy/legacydiscoveredtransport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/discoverybed.h"
#include "support/hardwareinforeply.h"
#include "support/scriptedcontroller.h"
#include "support/wirelinks.h"
#include "transport/datastreams/datastreammode.h"
#include "transport/packetfilters/packetfiltertype.h"

namespace Corvelin::MotionControl::Discovery::Legacy {
namespace {

using namespace std::chrono_literals;
using Testing::HeaderRequest;
using Testing::ScriptedController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::IsSubsetOf;

// Both values go into HeaderRequest to build the packets a controller should have received: the
// question that opens a probe and the goodbye that ends it.
constexpr std::uint16_t RequestInfo = 0x0005;
constexpr std::uint16_t Disconnect = 0x0002;

// Joins each device with the transport it was found on, so that one matcher checks identity, place
// and order together. An empty list gives an empty vector; a null entry would be dereferenced, so
// the list must hold none.
std::vector<std::string> Strings(const DiscoveredDeviceList& devices) {
    std::vector<std::string> strings;
    for (const auto& device : devices) {
        strings.push_back(device->GetDeviceString() + " on " + device->GetTransportString());
    }
    return strings;
}

// A controller that answers as the compact DC servo 27000123 does.
void AnswerAsServo(ScriptedController& controller) { Testing::AnswerTheProbe(controller, {27000123, "TDC001"}); }

class LegacyDiscoveredTransportTest : public ::testing::Test {
protected:
    // What a single run reported. Both lists start empty each time, so a device found in them was
    // added or removed by that run and not carried over from an earlier one.
    struct Pass {
        DiscoveredDeviceList added;
        DiscoveredDeviceList removed;
    };

    // Fetches the transport information anew for every run instead of keeping it from the first.
    // The record comes in by reference because its memory of earlier runs is what the tests
    // examine.
    Pass Run(LegacyDiscoveredTransport& record, const std::string& transport) {
        Pass pass;
        record.PerformLegacyDiscovery(bed.transport, bed.transport->GetInfo(transport), pass.added, pass.removed,
                                      nullptr);
        return pass;
    }

    // GoogleTest builds a new fixture for each test, so records and log counts of one test do not
    // run into the next.
    Testing::DiscoveryBed bed;
};

TEST_F(LegacyDiscoveredTransportTest, FindsAServoOverASerialPortOnceAndLosesItWhenItFallsSilent) {
    Testing::PseudoTerminalLink link;
    // Pseudo terminals come from the host system. Where none can be had the test is reported as
    // skipped, with the link's reason, and not as failed.
    if (!link.IsAvailable()) {
        GTEST_SKIP() << link.GetErrorText();
    }
    const std::string port = link.GetPortPath();
    // Held by pointer so that the test can destroy it part way through: the link then stays up,
    // but nobody answers on it.
    auto servo = std::make_unique<ScriptedController>(link, 0x50);
    AnswerAsServo(*servo);
    LegacyDiscoveredTransport record(bed.log, bed.factory, port, bed.timings.hardwareInfoWait);

    const Pass first = Run(record, port);
    // An ASSERT, since first.added.front() is read further down and needs an element.
    ASSERT_THAT(Strings(first.added), ElementsAre("27000123 on " + port));
    EXPECT_THAT(first.removed, IsEmpty());
    // The subset check demands these lines but ignores their order and tolerates others in the
    // log.
    EXPECT_THAT((std::vector<std::string>{"Transport \"" + port + "\" available",
                                          ">> [DataStreamAvailable] \"type=serialport,port=" + port + "\"",
                                          "Background device discovery thread started",
                                          ">> [DeviceAdded] \"27000123\" on \"" + port + "\"",
                                          "Background device discovery thread stopped"}),
                IsSubsetOf(bed.log->Texts()));
    // A use count of 0 means the pass gave back its last hold on the stream. Exactly one such line
    // shows that it neither kept the stream nor opened and closed it repeatedly.
    EXPECT_TRUE(bed.log->CountContaining("[ReleaseDataStream] [Complete (useCount=0,") == 1u)
        << ::testing::PrintToString(bed.log->Texts());
    EXPECT_EQ(record.GetUpdateNumber(), 1u);

    // The servo still answers, so a known device is reported neither as new nor as lost.
    const Pass second = Run(record, port);
    EXPECT_THAT(second.added, IsEmpty());
    EXPECT_THAT(second.removed, IsEmpty());
    // The pointer handed out by the first pass now reads 2, so the second pass refreshed that same
    // object and did not put another in its place.
    EXPECT_EQ(first.added.front()->GetUpdateNumber(), 2u);

    // From here on the address is silent while the port can still be opened, which is what makes
    // the third pass report a loss.
    servo.reset();
    const Pass third = Run(record, port);
    EXPECT_THAT(third.added, IsEmpty());
    EXPECT_THAT(Strings(third.removed), ElementsAre("27000123 on " + port));
}

TEST_F(LegacyDiscoveredTransportTest, FindsAServoOverTcpAndRecordsItOnItsEndpoint) {
    Testing::LoopbackLink link;
    ScriptedController servo(link, 0x50);
    AnswerAsServo(servo);
    LegacyDiscoveredTransport record(bed.log, bed.factory, link.Endpoint(), bed.timings.hardwareInfoWait);

    const Pass pass = Run(record, link.Endpoint());

    EXPECT_THAT(Strings(pass.added), ElementsAre("27000123 on " + link.Endpoint()));
    // The goodbye can reach the controller after the pass has returned. Waiting for both packets
    // first keeps the exact comparison below from failing on timing.
    EXPECT_TRUE(servo.WaitForRequests(2, 60s));
    EXPECT_THAT(servo.Requests(), ElementsAre(HeaderRequest(RequestInfo, 0x50), HeaderRequest(Disconnect, 0x50)));
}

TEST_F(LegacyDiscoveredTransportTest, KeepsTheDevicesOfAStreamInUseOrThatCannotBeOpenedUntilItsPortIsGoneAndFree) {
    Testing::PseudoTerminalLink link;
    if (!link.IsAvailable()) {
        GTEST_SKIP() << link.GetErrorText();
    }
    const std::string port = link.GetPortPath();
    ScriptedController servo(link, 0x50);
    AnswerAsServo(servo);
    LegacyDiscoveredTransport record(bed.log, bed.factory, port, bed.timings.hardwareInfoWait);
    // Everything after this is about keeping or losing this one device, so the test stops if it
    // was not found.
    ASSERT_EQ(Run(record, port).added.size(), 1u);
    // The goodbye may still be on its way through the terminal.
    ASSERT_TRUE(servo.WaitForRequests(2, 60s));

    // An opened device holds the stream: 18, nothing probed, nothing lost.
    std::shared_ptr<Transport::DataStreams::IDataStream> held;
    // Names the port by the same type and port values that discovery logs, so that the stream held
    // here is the one the record would probe.
    ASSERT_EQ(bed.transport->RequestDataStream(Transport::PacketFilters::PacketFilterType::HostController,
                                               {{"type", "serialport"}, {"port", port}},
                                               Transport::DataStreams::DataStreamMode::GeneralUse, held),
              ResultCode::Success);
    // An unchanged count after the next pass proves that not even a request was written to the
    // busy stream.
    const std::size_t requestsBefore = servo.Requests().size();
    Pass inUse = Run(record, port);
    EXPECT_THAT(inUse.added, IsEmpty());
    EXPECT_THAT(inUse.removed, IsEmpty());
    EXPECT_EQ(servo.Requests().size(), requestsBefore);

    // The port's node is gone, but the open device still holds its stream:
    // nothing forgotten.
    link.Unplug();
    // The same list serves all three calls and is not emptied between them. Its size goes 0, 1, 1,
    // so the last call would show a device that was reported twice.
    DiscoveredDeviceList forgotten;
    record.ForgetGoneSerialPorts(bed.transport, forgotten);
    EXPECT_THAT(forgotten, IsEmpty());
    // The held stream is what has kept the device so far. Once it is released, the missing port
    // alone decides.
    bed.transport->ReleaseDataStream(held);

    // Its own pass cannot open it (17) and loses nothing; forgetting gone
    // ports takes the device once.
    Pass unopenable = Run(record, port);
    EXPECT_THAT(unopenable.added, IsEmpty());
    EXPECT_THAT(unopenable.removed, IsEmpty());
    // A failed opening does not announce the stream as gone; that line appears only after the next
    // call has forgotten the port.
    EXPECT_FALSE(bed.log->Contains(">> [DataStreamNotAvailable] \"type=serialport,port=" + port + "\""));
    record.ForgetGoneSerialPorts(bed.transport, forgotten);
    EXPECT_THAT(Strings(forgotten), ElementsAre("27000123 on " + port));
    EXPECT_TRUE(bed.log->Contains("Serial port \"" + port + "\" no longer exists"));
    EXPECT_TRUE(bed.log->Contains(">> [DataStreamNotAvailable] \"type=serialport,port=" + port + "\""));
    record.ForgetGoneSerialPorts(bed.transport, forgotten);
    EXPECT_EQ(forgotten.size(), 1u);
}

TEST_F(LegacyDiscoveredTransportTest, SurvivesAPortThatAnswersGarbageAndReleasesTheStream) {
    Testing::PseudoTerminalLink link;
    if (!link.IsAvailable()) {
        GTEST_SKIP() << link.GetErrorText();
    }
    const std::string port = link.GetPortPath();
    ScriptedController noisy(link, 0x50);
    // Six wildcards match a six-byte request whatever it holds, so the noise does not depend on
    // which message was sent.
    noisy.Allow("?? ?? ?? ?? ?? ??").Reply("FF 13 37 00 42 06 00 54 00 81 50 00 00");
    // The second address discovery tries is noisy as well, so moving on from the first one brings
    // no usable answer either.
    ScriptedController noisyMotherboard(link, 0x11);
    noisyMotherboard.Allow("?? ?? ?? ?? ?? ??").Reply("06 00 02 00 81 11 01 02");
    LegacyDiscoveredTransport record(bed.log, bed.factory, port, bed.timings.hardwareInfoWait);

    const Pass pass = Run(record, port);

    EXPECT_THAT(pass.added, IsEmpty());
    // The release must happen on the path that finds nothing too; otherwise the port would stay in
    // use after the pass.
    EXPECT_TRUE(bed.log->CountContaining("[ReleaseDataStream] [Complete (useCount=0,") == 1u);
}

// Transport information under the test's control.
class ScriptedInfo final : public Transport::IInfo, public Transport::ICommunicationDelayInfo {
public:
    // The stream list is filled in even when detection is set to fail, so only the returned value
    // tells the caller of the failure.
    bool DetectDataStreamStrings(const std::string& /*transport*/, std::vector<std::string>& dataStreams) override {
        dataStreams = streams;
        return detects;
    }
    // With no delays set, no provider is offered and the transport looks like one without delays.
    // Otherwise the object hands out itself; the caller gets a plain pointer that is valid only as
    // long as this object lives.
    bool GetCommunicationDelayInfoProvider(Transport::ICommunicationDelayInfo** provider) override {
        if (delayed.empty()) {
            return false;
        }
        *provider = this;
        return true;
    }
    bool IsDelayRequired(const std::string& dataStream) override { return delayed.count(dataStream) != 0; }
    // For a stream without an entry the delay argument is left untouched, so the caller must look
    // at the result first.
    bool GetDelayInMilliseconds(const std::string& dataStream, std::uint32_t& delay) override {
        const auto found = delayed.find(dataStream);
        if (found == delayed.end()) {
            return false;
        }
        delay = found->second;
        return true;
    }

    // Open to the tests, which change these values between passes to play a transport that
    // changes.
    bool detects = true;
    std::vector<std::string> streams;
    std::map<std::string, std::uint32_t> delayed;
};

TEST_F(LegacyDiscoveredTransportTest, KeepsEverythingWhenDetectionFailsAndCountsPassesOneToAThousandThenFromTwo) {
    auto info = std::make_shared<ScriptedInfo>();
    LegacyDiscoveredTransport record(bed.log, bed.factory, "T", bed.timings.hardwareInfoWait);
    DiscoveredDeviceList added;
    DiscoveredDeviceList removed;

    // A failed detection ends the pass before it is counted, so the number stays at 0.
    info->detects = false;
    record.PerformLegacyDiscovery(bed.transport, info, added, removed, nullptr);
    EXPECT_TRUE(bed.log->Contains("Discovery aborted on transport \"T\": Data stream detection failed"));
    EXPECT_EQ(record.GetUpdateNumber(), 0u);

    info->detects = true;
    // No streams are set, so a pass has nothing to open and a thousand of them run quickly. The
    // number follows the loop from 1 to 1000; the next pass gives 2, not 1001 or 1.
    for (unsigned pass = 1; pass <= 1000; ++pass) {
        record.PerformLegacyDiscovery(bed.transport, info, added, removed, nullptr);
    }
    EXPECT_EQ(record.GetUpdateNumber(), 1000u);
    record.PerformLegacyDiscovery(bed.transport, info, added, removed, nullptr);
    EXPECT_EQ(record.GetUpdateNumber(), 2u);
}

TEST_F(LegacyDiscoveredTransportTest, LeavesADelayedDataStreamOutUntilItsOpenTime) {
    // Ports that cannot be opened (17): cheap to "probe", and their records
    // stay once made.
    const std::string first = "type=serialport,port=/nonexistent-zorv-a";
    const std::string second = "type=serialport,port=/nonexistent-zorv-b";
    auto info = std::make_shared<ScriptedInfo>();
    info->streams = {first, second};
    // The delay is an hour in milliseconds, so it cannot run out during the test and a stream
    // searched early was not simply due.
    info->delayed = {{first, 3600000}, {second, 3600000}};
    LegacyDiscoveredTransport record(bed.log, bed.factory, "T", bed.timings.hardwareInfoWait);
    DiscoveredDeviceList added;
    DiscoveredDeviceList removed;

    // The first pass waits for nobody.
    record.PerformLegacyDiscovery(bed.transport, info, added, removed, nullptr);
    EXPECT_EQ(bed.log->Count(">> [DataStreamAvailable] \"" + first + "\""), 1u);

    // A stream first delayed later waits its delay, and counts as gone.
    const std::string third = "type=serialport,port=/nonexistent-zorv-c";
    info->streams.push_back(third);
    // Same delay as the others, but this stream was not there in the first pass, and that alone
    // makes it wait.
    info->delayed[third] = 3600000;
    record.PerformLegacyDiscovery(bed.transport, info, added, removed, nullptr);
    EXPECT_FALSE(bed.log->Contains(">> [DataStreamAvailable] \"" + third + "\""));

    // No longer delayed: searched at once.
    info->delayed.erase(third);
    record.PerformLegacyDiscovery(bed.transport, info, added, removed, nullptr);
    EXPECT_TRUE(bed.log->Contains(">> [DataStreamAvailable] \"" + third + "\""));
    // The first stream is still delayed and still cannot be opened, yet having been let in once it
    // is not reported as gone.
    EXPECT_FALSE(bed.log->Contains(">> [DataStreamNotAvailable] \"" + first + "\""));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Discovery::Legacy
