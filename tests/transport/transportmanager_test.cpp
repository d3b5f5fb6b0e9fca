/*
 * Tests how TransportManager hands out shared data streams, counts their users and keeps device
 * discovery apart from general use. The fixture joins the manager to the real stream, filter and
 * information factories, with a counting wrapper around the stream factory to tell a new stream
 * from a reused one. A request goes from text to components to manager, and reaches the factory
 * only if no recorded stream fits. Each successful request adds a use that must be given back with
 * ReleaseDataStream; dropping the pointer alone does not do that. Many checks compare whole log
 * lines, so the wording and use counts in them are part of what is tested.
 */
#include "transport/transportmanager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/loopbackcontroller.h"
#include "support/pseudoterminal.h"
#include "support/transportcomponents.h"
#include "transport/datastreams/datastreamfactory.h"
#include "transport/datastreams/ipv4datastream.h"
#include "transport/datastreams/serialportdatastream.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/datastreamusage.h"
#include "transport/packetfilters/packetfilterfactory.h"
#include "transport/serialportinfo.h"
#include "transport/transportinfofactory.h"
#include "transport/transportutilities.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Transport {
namespace {

using namespace std::chrono_literals;
using DataStreams::DataStreamMode;
using DataStreams::IDataStream;
using Testing::LogCapture;
using Testing::TransportComponents;

// The filter type given to every stream in these tests, so that only transport and mode vary
// between requests.
constexpr auto HostController = PacketFilters::PacketFilterType::HostController;

// Counts the factory's calls and can make them fail, around the real one.
class CountingFactory : public DataStreams::IDataStreamFactory {
public:
    explicit CountingFactory(std::shared_ptr<DataStreams::IDataStreamFactory> real) : real_(std::move(real)) {}
    ResultCode Create(PacketFilters::PacketFilterType filterType, const Utilities::NamedValues& components,
                      std::shared_ptr<IDataStream>& stream) override {
        // Counted before forwarding, so creations that fail are included.
        ++calls;
        return real_->Create(filterType, components, stream);
    }
    // A plain int without a lock of its own; the threaded test reads it only after joining its
    // threads.
    int calls = 0;

private:
    std::shared_ptr<DataStreams::IDataStreamFactory> real_;
};

class TransportManagerTest : public ::testing::Test {
protected:
    // The stream argument works both ways: tests pass in a non-null pointer to see whether a
    // refusal clears it or leaves it alone.
    ResultCode Request(const std::string& transport, DataStreamMode mode, std::shared_ptr<IDataStream>& stream) {
        return manager_.RequestDataStream(HostController, TransportComponents(transport), mode, stream);
    }
    // Uses EXPECT because GoogleTest's fatal ASSERT macros need a function returning void. A
    // failed request therefore still returns, perhaps with null, and callers must check before
    // dereferencing.
    std::shared_ptr<IDataStream> RequestGeneral(const std::string& transport) {
        std::shared_ptr<IDataStream> stream;
        EXPECT_EQ(Request(transport, DataStreamMode::GeneralUse, stream), ResultCode::Success) << transport;
        return stream;
    }

    // One log serves the manager and the factories, so lines from all of them appear in a single
    // sequence. The order of these members matters: each is built from those above it.
    std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
    std::shared_ptr<TransportUtilities> utilities_ =
        std::make_shared<TransportUtilities>(std::make_shared<Utilities::StringUtilities>());
    std::shared_ptr<CountingFactory> factory_ =
        std::make_shared<CountingFactory>(std::make_shared<DataStreams::DataStreamFactory>(
            log_, std::make_shared<PacketFilters::PacketFilterFactory>(log_), utilities_));
    TransportManager manager_{utilities_, factory_, std::make_shared<TransportInfoFactory>(log_, utilities_), log_};
};

// Both texts parse to the same components, so order and blanks do not lead to a second stream.
TEST_F(TransportManagerTest, GeneralUsersShareOneStreamPerTransportUntilTheLastRelease) {
    const auto first = RequestGeneral("type=simulated,42");
    const auto second = RequestGeneral("42 , type=simulated");

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_NE(std::dynamic_pointer_cast<DataStreams::SimulatedDataStream>(first), nullptr);
    EXPECT_EQ(factory_->calls, 1);
    // ElementsAre wants exactly these lines in this order. The second request raises the count to
    // 2 without calling the factory.
    EXPECT_THAT(log_->Texts(),
                ::testing::ElementsAre("[RequestDataStream (\"42,type=simulated\")] [Complete. Created new datastream "
                                       "(useCount=1, mode=\"GeneralUse\")]",
                                       "[RequestDataStream (\"42,type=simulated\")] [Complete. Using existing "
                                       "datastream (useCount=2, mode=\"GeneralUse\")]"));

    // Another transport gets a stream of its own.
    const auto other = RequestGeneral("type=simulated,43");
    EXPECT_NE(other, first);
    manager_.ReleaseDataStream(other);

    log_->Clear();
    // Both variables hold the same stream, so it does not matter which is passed: the count goes
    // 2, 1, 0, and the third release finds no record.
    manager_.ReleaseDataStream(first);
    manager_.ReleaseDataStream(second);
    manager_.ReleaseDataStream(first);
    EXPECT_THAT(log_->Texts(), ::testing::ElementsAre("[ReleaseDataStream] [Complete (useCount=1, mode=\"GeneralUse\")]",
                                                      "[ReleaseDataStream] [Complete (useCount=0, mode=\"GeneralUse\")]",
                                                      "[ReleaseDataStream] [ERROR: Attempt to release non-existent "
                                                      "data stream]"));
    EXPECT_EQ(log_->Entries().back().level, Logging::LogLevel::Error);

    // Released for good: the next request makes a new stream.
    const auto again = RequestGeneral("type=simulated,42");
    // The old stream is still held by first and second, yet a new one is made: after general use,
    // a leftover pointer does not block the transport.
    EXPECT_NE(again, first);
    // One call for the first stream, one for transport 43 and one for this last request.
    EXPECT_EQ(factory_->calls, 3);
}

// Discovery needs the stream to itself, so a single general user is enough to refuse it.
TEST_F(TransportManagerTest, DiscoveryIsRefusedAStreamInUse) {
    const auto general = RequestGeneral("type=simulated,42");
    log_->Clear();

    // Starts non-null to show that this refusal clears the caller's pointer.
    auto stream = general;
    EXPECT_EQ(Request("type=simulated,42", DataStreamMode::DeviceDiscovery, stream),
              ResultCode::SharingModeNotAvailable);

    EXPECT_EQ(stream, nullptr);
    EXPECT_THAT(log_->Texts(), ::testing::ElementsAre("[RequestDataStream (\"42,type=simulated\")] [Data stream not "
                                                      "available for device discovery (already in use)]"));
    // The general user still holds its only use.
    log_->Clear();
    // Going straight to 0 shows that the refused request added no use; otherwise the line would
    // say useCount=1.
    manager_.ReleaseDataStream(general);
    EXPECT_TRUE(log_->Contains("[ReleaseDataStream] [Complete (useCount=0, mode=\"GeneralUse\")]"));
}

// The reverse case differs in two ways: the general user's pointer is left as it was, and the
// refusal logs nothing.
TEST_F(TransportManagerTest, StreamHeldByDiscoveryIsRefusedToGeneralUsersUntilReleased) {
    std::shared_ptr<IDataStream> discovery;
    ASSERT_EQ(Request("type=simulated,42", DataStreamMode::DeviceDiscovery, discovery), ResultCode::Success);
    EXPECT_TRUE(log_->Contains("[RequestDataStream (\"42,type=simulated\")] [Complete. Created new datastream "
                               "(useCount=1, mode=\"DeviceDiscovery\")]"));
    log_->Clear();

    // Built directly, so the manager has no record of it; it serves only as a recognisable pointer
    // for the output argument.
    const auto untouched = std::make_shared<DataStreams::SimulatedDataStream>(
        HostController, nullptr, TransportComponents("type=simulated,9"), nullptr);
    std::shared_ptr<IDataStream> general = untouched;
    EXPECT_EQ(Request("type=simulated,42", DataStreamMode::GeneralUse, general), ResultCode::SharingModeNotAvailable);
    EXPECT_EQ(general, untouched);
    EXPECT_TRUE(log_->Texts().empty());

    // The last use falls back to GeneralUse.
    manager_.ReleaseDataStream(discovery);
    EXPECT_THAT(log_->Texts(),
                ::testing::ElementsAre("[ReleaseDataStream] [Complete (useCount=0, mode=\"GeneralUse\")]"));

    // Let go, but not yet destroyed (discovery still holds it), it may still
    // hold its port: no new stream is opened until it is gone, and a user
    // refused meanwhile is told to ask again, however soon it goes.
    const std::uint64_t count = manager_.GetDiscoveryReleaseCount();
    EXPECT_EQ(Request("type=simulated,42", DataStreamMode::GeneralUse, general), ResultCode::SharingModeNotAvailable);
    EXPECT_EQ(general, untouched);
    // Still the one call made for discovery: the refusal came before the factory was asked.
    EXPECT_EQ(factory_->calls, 1);
    // Drops the last pointer, which destroys the stream; the release above had only ended its use.
    discovery.reset();
    // The stream is already gone when the wait begins, so this returns true because the count has
    // moved on. The 60s is a deadline, not a pause.
    EXPECT_TRUE(manager_.AwaitDiscoveryRelease(TransportComponents("type=simulated,42"), count,
                                               std::chrono::steady_clock::now() + 60s));

    general = RequestGeneral("type=simulated,42");
    ASSERT_NE(general, nullptr);
    EXPECT_NE(general, untouched);
    EXPECT_EQ(factory_->calls, 2);
}

// The first pass starts with a real stream in the variable, which shows that a refusal sets it to
// null.
TEST_F(TransportManagerTest, UnrecognisedTransportIsRefusedAndNothingIsRecorded) {
    auto stream = RequestGeneral("type=simulated,42");
    log_->Clear();

    for (const char* transport : {"COM3", "type=IPv4,address=10.0.0.5", "address=10.0.0.5"}) {
        EXPECT_EQ(Request(transport, DataStreamMode::GeneralUse, stream), ResultCode::AllocationError) << transport;
        EXPECT_EQ(stream, nullptr);
    }
    EXPECT_EQ(log_->Count("Transport type not recognised"), 3u);
    // These requests are turned away before the stage that logs the transport's components.
    EXPECT_EQ(log_->CountContaining("[RequestDataStream"), 0u);
}

// The leading slash makes /dev/ttyS0 a serial port for the classifier, so the request gets as far
// as the factory and fails only on opening.
TEST_F(TransportManagerTest, SerialPortThatIsNoUsbPortIsNotAvailable) {
    auto stream = RequestGeneral("type=simulated,42");

    EXPECT_EQ(Request("/dev/ttyS0", DataStreamMode::GeneralUse, stream), ResultCode::TransportNotAvailable);
    EXPECT_EQ(Request("/dev/ttyS0", DataStreamMode::GeneralUse, stream), ResultCode::TransportNotAvailable);

    EXPECT_EQ(stream, nullptr);
    // Nothing was recorded: each request tried anew.
    EXPECT_EQ(factory_->calls, 3);
    EXPECT_EQ(log_->Count("[SERIALPORT] Open aborted. Missing or invalid port specifier: a serial port is a path "
                          "beginning with /dev/ttyUSB, not \"/dev/ttyS0\""),
              2u);
    EXPECT_EQ(log_->Count("Transport not available"), 2u);
    const auto entries = log_->Entries();
    EXPECT_EQ(entries.back().level, Logging::LogLevel::Error);
    EXPECT_EQ(entries.back().category, Logging::LogCategory::Internal);
}

TEST_F(TransportManagerTest, SerialPortStreamIsSharedAndClosedWithItsLastRelease) {
    Testing::PseudoTerminal pty;
    if (!pty.IsAvailable()) {
        GTEST_SKIP() << pty.GetErrorText();
    }
    // The path is the terminal's own, so it is fetched at run time and put into each spelling
    // below.
    const std::string port = pty.GetPortPath();

    auto first = RequestGeneral("type=serialport,port=" + port);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_NE(std::dynamic_pointer_cast<DataStreams::SerialPortDataStream>(first), nullptr);
    // The same port, named another way.
    auto second = RequestGeneral("port=" + port);
    auto third = RequestGeneral(port);
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first);
    // The line shows the latest request as it was written, here the bare path, although the stream
    // was opened under type=serialport.
    EXPECT_TRUE(log_->Contains("[RequestDataStream (\"" + port +
                               "\")] [Complete. Using existing datastream (useCount=3, mode=\"GeneralUse\")]"));

    const Testing::Bytes packet = Testing::Hex("05 00 00 00 50 01");
    // Written through the second pointer and read at the far end of the terminal, to show that the
    // shared stream really reaches the port.
    EXPECT_EQ(second->WriteBytes(packet.data(), 6), ResultCode::Success);
    EXPECT_EQ(pty.Read(6, 60s), packet);

    // Loops over pointers to the variables so that reset empties the originals. Each use is
    // released and each pointer dropped, leaving none in the test when the closing line is looked
    // for.
    for (auto* stream : {&first, &second, &third}) {
        manager_.ReleaseDataStream(*stream);
        stream->reset();
    }
    EXPECT_TRUE(log_->Contains("[SERIALPORT] Closed " + port));
}

TEST_F(TransportManagerTest, Ipv4TransportGetsAnIpv4Stream) {
    Testing::LoopbackController controller;
    // Port 0 cannot be connected to, so there is no point in going on.
    ASSERT_NE(controller.Port(), 0);

    auto stream = RequestGeneral(controller.Endpoint());

    ASSERT_NE(stream, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<DataStreams::Ipv4DataStream>(stream), nullptr);
    EXPECT_TRUE(stream->IsOpen());
    // The pointer returned here is a temporary, but its use stays counted, hence the two releases
    // below.
    EXPECT_EQ(RequestGeneral("type=ipv4,address=127.0.0.1,port=" + std::to_string(controller.Port())), stream);
    manager_.ReleaseDataStream(stream);
    manager_.ReleaseDataStream(stream);
}

TEST_F(TransportManagerTest, ConcurrentRequestsShareOneStream) {
    constexpr std::size_t threadCount = 8;
    // Sized in advance so that each thread writes its own element and the vector never reallocates
    // under them.
    std::vector<std::shared_ptr<IDataStream>> streams(threadCount);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < threadCount; ++i) {
        // The index is captured by value because the loop changes it while threads are starting.
        threads.emplace_back([&, i] { streams[i] = RequestGeneral("type=simulated,7"); });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    // Eight requests race, but only one may create the stream; the other seven must find it, which
    // brings the count to 8.
    EXPECT_EQ(factory_->calls, 1);
    for (const auto& stream : streams) {
        EXPECT_EQ(stream, streams.front());
    }
    EXPECT_TRUE(log_->Contains("[RequestDataStream (\"7,type=simulated\")] [Complete. Using existing datastream "
                               "(useCount=8, mode=\"GeneralUse\")]"));
}

// Asks for information only, so no stream is requested and nothing has to be released. Simulated
// transports have no such object and give null.
TEST_F(TransportManagerTest, GetInfoGivesTheTransportsInformationObject) {
    EXPECT_NE(std::dynamic_pointer_cast<SerialPortInfo>(manager_.GetInfo("/dev/ttyUSB0")), nullptr);
    EXPECT_NE(manager_.GetInfo("10.0.0.5:40303"), nullptr);
    EXPECT_EQ(manager_.GetInfo("type=simulated,42"), nullptr);
}

// Names are sorted, so the order in the text is lost. An unnamed value has the empty name, comes
// first and is shown without an equals sign.
TEST(TransportManagerDisplayTextTest, ListsComponentsInNameOrder) {
    EXPECT_EQ(TransportManager::GetComponentDisplayText(TransportComponents("type=ipv4,port=40303,address=10.0.0.5")),
              "address=10.0.0.5,port=40303,type=ipv4");
    EXPECT_EQ(TransportManager::GetComponentDisplayText(TransportComponents("type=simulated,42")), "42,type=simulated");
    EXPECT_EQ(TransportManager::GetComponentDisplayText({}), "");
}

// A new usage starts at 0, not 1, and both count methods return the count after the change. The
// mode holds while a user remains and falls back only at 0.
TEST(DataStreamUsageTest, CountsUsersAndFallsBackToGeneralUseWithoutThem) {
    DataStreamUsage usage(DataStreamMode::DeviceDiscovery);
    EXPECT_EQ(usage.GetUseCount(), 0);
    EXPECT_EQ(usage.IncrementUseCount(), 1);
    EXPECT_EQ(usage.IncrementUseCount(), 2);
    EXPECT_EQ(usage.DecrementUseCount(), 1);
    EXPECT_EQ(usage.GetModeDisplayText(), "DeviceDiscovery");
    EXPECT_EQ(usage.DecrementUseCount(), 0);
    EXPECT_EQ(usage.GetMode(), DataStreamMode::GeneralUse);
    EXPECT_EQ(usage.GetModeDisplayText(), "GeneralUse");
    // Casts a number outside the named modes to check that the display text has a fallback.
    EXPECT_EQ(DataStreamUsage::GetModeDisplayText(static_cast<DataStreamMode>(7)), "Unknown");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Transport
