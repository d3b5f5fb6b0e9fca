/*
 * Exercises SimulatedDataStream, an in-process transport that carries packets between a host and
 * simulated controllers. Host writes go through WriteBytes, are logged as TX, and are handed to
 * the receiver registered for the destination address in the packet. Answers come back through
 * WriteSimulatorResponseBytes, where a packet filter cuts the byte stream into packets for the
 * registered packet receivers. The tests pin down both directions, along with registration and
 * removal under threads and re-entrant calls, and the parsing of the serial number that decides
 * which requests a stream serves. Most tests share a fixture that gives each of them a fresh
 * stream and log capture.
 */
#include "transport/datastreams/simulateddatastream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/allocationfailure.h"
#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/notificationrecorder.h"
#include "support/packetrecorder.h"
#include "support/scriptedcontroller.h"
#include "support/signal.h"
#include "support/transportcomponents.h"
#include "support/writeallbytes.h"
#include "transport/packetfilters/packetfilterfactory.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using Testing::LogCapture;
using Testing::PacketRecorder;
using Testing::TransportComponents;
using Testing::WriteAllBytes;

// The same log goes to the filter factory and the stream, so checks on the complete log also cover
// lines from the filter side. Passing a type other than HostController is how a later test gets a
// stream that frames nothing.
std::shared_ptr<SimulatedDataStream> MakeStream(const std::shared_ptr<LogCapture>& log,
                                                const std::string& transport = "type=simulated,42",
                                                PacketFilters::PacketFilterType type =
                                                    PacketFilters::PacketFilterType::HostController) {
    return std::make_shared<SimulatedDataStream>(type, std::make_shared<PacketFilters::PacketFilterFactory>(log),
                                                 TransportComponents(transport), log);
}

// Keeps each notified write as a separate entry, so a test can check both the bytes and how many
// times the handler was called.
class SimulatedHandler : public IBytesWrittenHandler {
public:
    void BytesWritten(std::vector<std::byte> bytes) override { received.push_back(std::move(bytes)); }
    std::vector<Bytes> received;
};

class SimulatedDataStreamTest : public ::testing::Test {
protected:
    // Must stay declared before stream_, because members are initialised in declaration order and
    // stream_ is built from this pointer.
    std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
    std::shared_ptr<SimulatedDataStream> stream_ = MakeStream(log_);
};

TEST_F(SimulatedDataStreamTest, FixedAnswers) {
    EXPECT_EQ(stream_->GetDataStreamDisplayName(), "?");
    EXPECT_EQ(stream_->GetDataStreamTypeDisplayName(), "SIMULATION");
    // The string comes back untouched, including the space after the comma and the one at the end;
    // nothing is trimmed or normalised.
    EXPECT_EQ(stream_->GetMinimalTransportString("type=simulated, 42 "), "type=simulated, 42 ");
    // The stream reports itself open before Open has been called. Open therefore matters for its
    // notification, not for a change of state.
    EXPECT_TRUE(stream_->IsOpen());
    EXPECT_TRUE(stream_->SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType::HostController));
    EXPECT_FALSE(stream_->SupportsDiscoveryWithFilterType(static_cast<PacketFilters::PacketFilterType>(1)));
}

TEST_F(SimulatedDataStreamTest, OpenRaisesDataStreamOpened) {
    Testing::NotificationRecorder consumer;
    stream_->RegisterNotificationConsumer(&consumer);
    stream_->Open();
    ASSERT_EQ(consumer.Entries().size(), 1u);
    EXPECT_EQ(consumer.Entries()[0].id, ZORV_NotificationId_DataStreamOpened);
    EXPECT_EQ(consumer.Entries()[0].param1, 0u);
    EXPECT_EQ(consumer.Entries()[0].param2, 0u);
    EXPECT_TRUE(stream_->IsOpen());
    // The consumer is a local registered by raw pointer, while the fixture's stream outlives the
    // test body, so it is removed before it goes out of scope.
    stream_->UnregisterNotificationConsumer(&consumer);
}

TEST_F(SimulatedDataStreamTest, RoutesHeaderAndDataPacketsByDestinationOnTheWritersThread) {
    PacketRecorder controller;
    PacketRecorder other;
    stream_->RegisterSimulation(&controller, std::byte{0x50});
    stream_->RegisterSimulation(&other, std::byte{0x21});

    // Byte 4 holds the destination. The first packet is a bare six-byte header addressed to 0x50.
    // In the second, byte 4 is 0xD0, which is 0x50 with the high bit 0x80 set to mark that data
    // follows; routing has to ignore that bit to find the same receiver. Its length field 06 00 is
    // little-endian 6, giving 6 + 6 = 12 bytes.
    const Bytes header = Hex("43 04 01 00 50 01");
    const Bytes data = Hex("10 04 06 00 D0 01 01 00 0A 0B 0C 0D");
    EXPECT_EQ(WriteAllBytes(*stream_, header), ResultCode::Success);
    EXPECT_EQ(WriteAllBytes(*stream_, data), ResultCode::Success);

    EXPECT_THAT(controller.Packets(), ::testing::ElementsAre(header, data));
    // Delivery happens on the calling thread, before the write returns. That is why the tests here
    // can check counts straight after a write without waiting.
    EXPECT_THAT(controller.Threads(), ::testing::Each(std::this_thread::get_id()));
    EXPECT_EQ(other.Count(), 0u);
    // ElementsAre compares the whole log, so an extra line would fail as well as a missing one.
    // The bracketed prefix is the display name followed by the type display name.
    EXPECT_THAT(log_->Texts(), ::testing::ElementsAre("[?, SIMULATION] TX (6 bytes) [43 04 01 00 50 01]",
                                                      "[?, SIMULATION] TX (12 bytes) [10 04 06 00 D0 01 01 00 0A 0B "
                                                      "0C 0D]"));
}

// Having no receiver at 0x22 is not an error for the writer: the result is still Success, and the
// log and the bytes-written handler see the packet as usual. Only the routing step finds nobody to
// call.
TEST_F(SimulatedDataStreamTest, WriteToUnregisteredAddressIsLoggedAndHandledButAnsweredByNothing) {
    PacketRecorder controller;
    PacketRecorder host;
    SimulatedHandler handler;
    stream_->RegisterSimulation(&controller, std::byte{0x50});
    stream_->RegisterPacketReceiver(&host);
    stream_->RegisterBytesWrittenHandler(&handler);

    const Bytes packet = Hex("43 04 01 00 22 01");
    EXPECT_EQ(WriteAllBytes(*stream_, packet), ResultCode::Success);

    EXPECT_TRUE(log_->Contains("[?, SIMULATION] TX (6 bytes) [43 04 01 00 22 01]"));
    EXPECT_THAT(handler.received, ::testing::ElementsAre(packet));
    EXPECT_EQ(controller.Count(), 0u);
    EXPECT_EQ(host.Count(), 0u);
    stream_->UnregisterBytesWrittenHandler(&handler);
    stream_->UnregisterPacketReceiver(&host);
}

TEST(SimulatedDataStreamDeliveryTest, APacketThatCannotBeDeliveredIsReportedAsLost) {
    // Without a logger, so the write itself allocates nothing but its
    // delivery entry.
    const auto stream = std::make_shared<SimulatedDataStream>(
        PacketFilters::PacketFilterType::HostController,
        std::make_shared<PacketFilters::PacketFilterFactory>(nullptr), TransportComponents("type=simulated,42"),
        nullptr);
    PacketRecorder controller;
    stream->RegisterSimulation(&controller, std::byte{0x50});
    const Bytes packet = Hex("43 04 01 00 50 01");
    ResultCode result = ResultCode::Success;
    {
        // The scope holds just the one write. The packet is built before it and the result is
        // checked after it, since building byte vectors and reporting a failed expectation can
        // themselves allocate.
        const Testing::AllocationFailure noMemory;
        result = stream->WriteBytes(packet.data(), static_cast<unsigned>(packet.size()));
    }
    EXPECT_EQ(result, ResultCode::AllocationError);
    EXPECT_EQ(controller.Count(), 0u);
    // The same write succeeds once memory is available again. The count is then 1 and not 2, which
    // shows that the failed packet was not kept and delivered late.
    EXPECT_EQ(WriteAllBytes(*stream, packet), ResultCode::Success);
    EXPECT_EQ(controller.Count(), 1u);
    stream->UnregisterSimulation(&controller);
}

TEST_F(SimulatedDataStreamTest, ShortWriteIsLoggedAndRoutedNowhere) {
    PacketRecorder controller;
    stream_->RegisterSimulation(&controller, std::byte{0x50});
    // Byte 4 would name the controller if it were read past the end.
    const Bytes full = Hex("43 04 01 00 50 01");
    // Only bytes 0 to 3 are passed, although the buffer holds six. Reading index 4 would find 0x50
    // and reach the controller, so a count of zero proves that the length is checked before the
    // destination is read.
    EXPECT_EQ(stream_->WriteBytes(full.data(), 4), ResultCode::Success);

    EXPECT_EQ(controller.Count(), 0u);
    EXPECT_THAT(log_->Texts(),
                ::testing::ElementsAre("[?, SIMULATION] TX (4 bytes) [43 04 01 00]",
                                       "[?, SIMULATION] Write of 4 bytes is shorter than a packet header and was not "
                                       "routed."));
    // A null buffer with a non-zero length is accepted with Success and reaches no receiver.
    EXPECT_EQ(stream_->WriteBytes(nullptr, 6), ResultCode::Success);
    EXPECT_EQ(controller.Count(), 0u);
}

TEST_F(SimulatedDataStreamTest, SecondRegistrationReplacesTheFirst) {
    PacketRecorder first;
    PacketRecorder second;
    stream_->RegisterSimulation(&first, std::byte{0x50});
    stream_->RegisterSimulation(&second, std::byte{0x50});
    // Registering null does not clear the address: the write below still reaches the second
    // receiver.
    stream_->RegisterSimulation(nullptr, std::byte{0x50});
    EXPECT_EQ(WriteAllBytes(*stream_, Hex("43 04 01 00 50 01")), ResultCode::Success);
    EXPECT_EQ(first.Count(), 0u);
    EXPECT_EQ(second.Count(), 1u);

    // The displaced receiver's removal leaves the new one in place.
    stream_->UnregisterSimulation(&first);
    EXPECT_EQ(WriteAllBytes(*stream_, Hex("43 04 01 00 50 01")), ResultCode::Success);
    EXPECT_EQ(second.Count(), 2u);
}

TEST_F(SimulatedDataStreamTest, UnregisteredSimulationIsNoLongerCalledAtAnyOfItsAddresses) {
    PacketRecorder controller;
    stream_->RegisterSimulation(&controller, std::byte{0x11});
    stream_->RegisterSimulation(&controller, std::byte{0x21});
    // One call removes the receiver from both 0x11 and 0x21. An entry left behind would keep a raw
    // pointer that the owner believes is no longer in use.
    stream_->UnregisterSimulation(&controller);
    stream_->UnregisterSimulation(nullptr);
    EXPECT_EQ(WriteAllBytes(*stream_, Hex("43 04 01 00 11 01")), ResultCode::Success);
    EXPECT_EQ(WriteAllBytes(*stream_, Hex("43 04 01 00 21 01")), ResultCode::Success);
    EXPECT_EQ(controller.Count(), 0u);
}

// Once UnregisterSimulation returns, the caller may destroy the receiver, so it has to block until
// a delivery running on another thread has finished.
TEST_F(SimulatedDataStreamTest, UnregisterWaitsForACallInProgressOnAnotherThread) {
    PacketRecorder controller;
    Testing::Signal entered;
    Testing::Signal release;
    // The hook runs inside the delivery on the writer thread and holds it there until release is
    // set. The 10 s limit keeps a failing run from hanging for good.
    controller.SetHook([&](const Bytes&) {
        entered.Set();
        release.WaitFor(10s);
    });
    stream_->RegisterSimulation(&controller, std::byte{0x50});

    std::thread writer([&] { EXPECT_EQ(WriteAllBytes(*stream_, Hex("43 04 01 00 50 01")), ResultCode::Success); });
    // Removal may start only after the delivery is known to be in progress; otherwise it could
    // finish first and the test would show nothing.
    ASSERT_TRUE(entered.WaitFor(60s));
    std::atomic<bool> unregistered{false};
    std::thread remover([&] {
        stream_->UnregisterSimulation(&controller);
        unregistered = true;
    });
    // The remover must still be waiting while the call runs.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(unregistered.load());
    // Release comes before the joins, because the remover is waiting for the writer's call, which
    // is itself held in the hook.
    release.Set();
    remover.join();
    writer.join();
    EXPECT_TRUE(unregistered.load());
}

// The counterpart of the waiting rule above: a removal made from within the receiver's own call
// must not wait for that call, or the thread would deadlock on itself. The second write then finds
// no receiver, so the count stays at 1.
TEST_F(SimulatedDataStreamTest, SimulationMayUnregisterItselfFromInsideItsCall) {
    PacketRecorder controller;
    controller.SetHook([&](const Bytes&) { stream_->UnregisterSimulation(&controller); });
    stream_->RegisterSimulation(&controller, std::byte{0x50});
    EXPECT_EQ(WriteAllBytes(*stream_, Hex("43 04 01 00 50 01")), ResultCode::Success);
    EXPECT_EQ(WriteAllBytes(*stream_, Hex("43 04 01 00 50 01")), ResultCode::Success);
    EXPECT_EQ(controller.Count(), 1u);
}

TEST_F(SimulatedDataStreamTest, ResponseBytesAreFramedLoggedAndDelivered) {
    PacketRecorder host;
    stream_->RegisterPacketReceiver(&host);
    // Two packets back to back, 16 bytes in all. The first is a six-byte header. The second has
    // length 04 00, so it takes 6 + 4 = 10 bytes. A first call of 9 bytes ends three bytes into
    // the second packet's header, and the remaining 7 complete it.
    const Bytes bytes = Hex("44 04 01 00 01 50  91 04 04 00 81 50 01 00 AA BB");
    // Split across calls: the filter frames across them.
    stream_->WriteSimulatorResponseBytes(bytes.data(), 9);
    stream_->WriteSimulatorResponseBytes(bytes.data() + 9, static_cast<unsigned>(bytes.size() - 9));
    // Neither a null buffer nor a zero length adds bytes to the filter; the exact packet list
    // below would show any stray output.
    stream_->WriteSimulatorResponseBytes(nullptr, 6);
    stream_->WriteSimulatorResponseBytes(bytes.data(), 0);

    EXPECT_THAT(host.Packets(), ::testing::ElementsAre(Hex("44 04 01 00 01 50"), Hex("91 04 04 00 81 50 01 00 AA BB")));
    // RX lines follow the framed packets, not the calls: 9 and 7 bytes went in, but 6 and 10 are
    // logged.
    EXPECT_TRUE(log_->Contains("[?, SIMULATION] RX (6 bytes) [44 04 01 00 01 50]"));
    EXPECT_TRUE(log_->Contains("[?, SIMULATION] RX (10 bytes) [91 04 04 00 81 50 01 00 AA BB]"));
    stream_->UnregisterPacketReceiver(&host);
}

TEST_F(SimulatedDataStreamTest, ReplyWrittenReentrantlyFromInsideADeliveryKeepsFramingIntact) {
    // The controller answers the first request with two packets in one write.
    // The host sends again from inside the delivery of the first of them; the
    // answer to that arrives re-entrantly, while the outer delivery still has
    // the second packet to frame.
    Testing::ScriptedController controller(stream_, 0x50);
    controller.Expect("11 00 00 00 50 01").Reply("12 00 00 00 01 50  13 00 02 00 81 50 AA BB");
    controller.Expect("21 00 00 00 50 01").Reply("22 00 03 00 81 50 01 02 03");
    PacketRecorder host;
    const Bytes second = Hex("21 00 00 00 50 01");
    host.SetHook([&](const Bytes& packet) {
        // Only the first packet triggers the extra request. Without this condition, the answer to
        // that request would cause another send from inside its own delivery.
        if (packet[0] == std::byte{0x12}) {
            EXPECT_EQ(WriteAllBytes(*stream_, second), ResultCode::Success);
        }
    });
    stream_->RegisterPacketReceiver(&host);

    EXPECT_EQ(WriteAllBytes(*stream_, Hex("11 00 00 00 50 01")), ResultCode::Success);

    // The nested answer 22 arrives before 13, although 13 was written earlier, because 13 is still
    // waiting in the outer call when the host sends again. What matters is that all three come out
    // complete and none is lost or repeated.
    EXPECT_THAT(host.Packets(), ::testing::ElementsAre(Hex("12 00 00 00 01 50"), Hex("22 00 03 00 81 50 01 02 03"),
                                                       Hex("13 00 02 00 81 50 AA BB")));
    EXPECT_TRUE(controller.AllExpectationsMet()) << controller.Describe();
    stream_->UnregisterPacketReceiver(&host);
}

TEST_F(SimulatedDataStreamTest, ConcurrentRepliesAndPushesArriveWhole) {
    // Replies on two writer threads and pushes from the controller's timer
    // thread all feed one filter; each delivery must run alone.
    Testing::ScriptedController controller(stream_, 0x50);
    const Bytes reply = Hex("44 04 01 00 01 50");
    const Bytes push = Hex("81 04 0A 00 81 50 01 00 01 02 03 04 05 06 07 08");
    controller.Allow("43 04 01 00 50 01").Reply(reply);
    PacketRecorder host;
    stream_->RegisterPacketReceiver(&host);

    constexpr int perWriter = 100;
    constexpr int pushes = 100;
    auto writeMany = [&] {
        for (int i = 0; i < perWriter; ++i) {
            EXPECT_EQ(WriteAllBytes(*stream_, Hex("43 04 01 00 50 01")), ResultCode::Success);
        }
    };
    // The pushes are requested before the writers start, so that the timer thread's deliveries can
    // overlap with the replies.
    for (int i = 0; i < pushes; ++i) {
        controller.Push(push);
    }
    std::thread first(writeMany);
    std::thread second(writeMany);
    first.join();
    second.join();

    // Pushes arrive on another thread, so joining the writers is not enough. The expected total is
    // 2 * 100 replies + 100 pushes = 300.
    ASSERT_TRUE(host.WaitForCount(2 * perWriter + pushes, 60s));
    const auto packets = host.Packets();
    // The order between threads is not fixed, so packets are counted by exact content. A packet
    // mixed from two deliveries would equal neither pattern and leave a count short.
    EXPECT_EQ(std::count(packets.begin(), packets.end(), reply), 2 * perWriter);
    EXPECT_EQ(std::count(packets.begin(), packets.end(), push), pushes);
    stream_->UnregisterPacketReceiver(&host);
}

// With a filter type that yields no filter, response bytes cannot be framed, so they vanish
// without reaching the receiver and without an RX line or any other log entry.
TEST(SimulatedDataStreamWithoutFilterTest, ResponseIsDropped) {
    auto log = std::make_shared<LogCapture>();
    auto stream = MakeStream(log, "type=simulated,42", static_cast<PacketFilters::PacketFilterType>(1));
    PacketRecorder host;
    stream->RegisterPacketReceiver(&host);
    const Bytes reply = Hex("44 04 01 00 01 50");
    stream->WriteSimulatorResponseBytes(reply.data(), static_cast<unsigned>(reply.size()));
    EXPECT_EQ(host.Count(), 0u);
    EXPECT_TRUE(log->Entries().empty());
}

// Pairs the transport string a stream is built from with a requested one, plus whether that stream
// should claim the request.
struct ProviderCase {
    const char* stream;
    const char* request;
    bool provider;
};

class SimulatedDataStreamProviderTest : public ::testing::TestWithParam<ProviderCase> {};

TEST_P(SimulatedDataStreamProviderTest, IsProviderOfTheSameSerialNumberOnly) {
    auto stream = MakeStream(std::make_shared<LogCapture>(), GetParam().stream);
    EXPECT_EQ(stream->IsProviderOf(TransportComponents(GetParam().request)), GetParam().provider)
        << GetParam().stream << " / " << GetParam().request;
}

// Serial numbers are compared as numbers, so "+042" matches 42, and neither component order nor
// surrounding blanks matter. The type must also be simulated. A serial that is missing or
// unreadable never matches, even when both sides are identical, as the rows without a number and
// with -1 show.
INSTANTIATE_TEST_SUITE_P(Cases, SimulatedDataStreamProviderTest,
                         ::testing::Values(ProviderCase{"type=simulated,42", "42,type=simulated", true},
                                           ProviderCase{"type=simulated,42", "type=simulated, 42 ", true},
                                           ProviderCase{"type=simulated,42", "type=simulated,+042", true},
                                           ProviderCase{"type=simulated,42", "type=simulated,42x", false},
                                           ProviderCase{"type=simulated,42", "type=simulated,43", false},
                                           ProviderCase{"type=simulated,42", "type=serialport,42", false},
                                           ProviderCase{"type=simulated,42", "type=simulated", false},
                                           ProviderCase{"type=simulated,42", "42", false},
                                           ProviderCase{"type=simulated,42", "type=simulated,x42", false},
                                           ProviderCase{"type=simulated", "type=simulated", false},
                                           ProviderCase{"type=simulated,4294967295", "type=simulated,4294967295", true},
                                           ProviderCase{"type=simulated,-1", "type=simulated,-1", false}));

// The value is compared only when converts is true; the zeros in the failing rows are fillers.
struct SerialCase {
    const char* bare;
    bool converts;
    std::uint32_t value;
};

class SimulatedSerialNumberTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SimulatedSerialNumberTest, ReadsTheWholeBareValueAsUnsignedDecimal) {
    Utilities::NamedValues components{{"type", "simulated"}, {"", GetParam().bare}};
    // The 7 is a marker that no converting row produces. Finding it afterwards proves that a
    // failed conversion leaves the caller's variable untouched.
    std::uint32_t serial = 7;
    EXPECT_EQ(SimulatedDataStream::GetSimulatedSerialNumber(components, serial), GetParam().converts)
        << '"' << GetParam().bare << '"';
    EXPECT_EQ(serial, GetParam().converts ? GetParam().value : 7u);
}

// The rows cover the edges of the 32-bit range: 2147483648 is 2^31 and needs an unsigned type,
// 4294967295 is the largest value accepted, and 4294967296 would wrap to 0 if it were not
// rejected. The 20-digit row exceeds even 64 bits. Blanks around the number and a leading plus are
// allowed, but a minus sign, trailing letters or an inner space reject the whole value.
INSTANTIATE_TEST_SUITE_P(Cases, SimulatedSerialNumberTest,
                         ::testing::Values(SerialCase{"83000123", true, 83000123u}, SerialCase{" \t42 ", true, 42u},
                                           SerialCase{"+042", true, 42u}, SerialCase{"2147483648", true, 2147483648u},
                                           SerialCase{"4294967295", true, 4294967295u}, SerialCase{"4294967296", false, 0},
                                           SerialCase{"99999999999999999999", false, 0}, SerialCase{"-42", false, 0},
                                           SerialCase{"12ab", false, 0}, SerialCase{"1 2", false, 0},
                                           SerialCase{"", false, 0}, SerialCase{"+", false, 0},
                                           SerialCase{"ab", false, 0}));

// Here the components hold only the named type entry. The result is false and the output again
// keeps its earlier value.
TEST(SimulatedSerialNumberTest, NoBareValueGivesNone) {
    std::uint32_t serial = 7;
    EXPECT_FALSE(SimulatedDataStream::GetSimulatedSerialNumber({{"type", "simulated"}}, serial));
    EXPECT_EQ(serial, 7u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Transport::DataStreams
