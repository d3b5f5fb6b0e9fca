/*
 * Exercises the shared behaviour of a data stream through a minimal concrete stream: logging sent
 * bytes, handing them to registered handlers, and passing receiver and consumer registrations on
 * to its packet filter. Most tests use a fake factory whose filter is kept, so a test can look at
 * what reached the filter or raise a notification from it. The last two use the real factory, once
 * with a working filter whose notifications travel back through the stream's consumer
 * registration, and once with a type that yields no filter.
 */
#include "transport/datastreams/datastream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "utilities/notificationprovider.h"
#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/notificationrecorder.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace Corvelin::MotionControl::Transport::DataStreams {
namespace {

using Testing::Bytes;
using Testing::Hex;
using Testing::LogCapture;
using Testing::NotificationRecorder;

// The smallest stream kind: the base's behaviour is what is under test.
class TestStream : public DataStream {
public:
    TestStream(PacketFilters::PacketFilterType type, const std::shared_ptr<PacketFilters::IPacketFilterFactory>& factory,
               std::shared_ptr<Logging::IAddTextToLog> logger)
        : DataStream(type, factory, std::move(logger)) {
        // Called here and not in the base constructor because virtual calls made during base
        // construction would not reach this class's name overrides, and the factory is handed this
        // object as its name provider.
        CreatePacketFilter();
    }
    // Releasing the filter here lets it go while the name overrides still exist; once the base
    // destructor runs, they can no longer be called.
    ~TestStream() override { ReleasePacketFilter(); }

    std::string GetDataStreamDisplayName() override { return "x"; }
    std::string GetDataStreamTypeDisplayName() override { return "IPv4"; }
    std::string GetMinimalTransportString(const std::string& text) override { return text; }
    bool IsOpen() override { return true; }
    bool IsProviderOf(const std::map<std::string, std::string>&) override { return false; }
    void Open() override {}
    bool SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType) override { return false; }
    ResultCode WriteBytes(const std::byte*, unsigned) override { return ResultCode::Success; }

    using DataStream::GetPacketFilter;
};

// A filter that only records what the stream forwards to it.
class FakeFilter : public PacketFilters::IPacketDistributer, public Devices::Features::NotificationProvider {
public:
    // A set holds a receiver once however often it is registered, so one unregistration removes
    // it.
    void RegisterPacketReceiver(PacketFilters::IReceivePacket* receiver) override { receivers.insert(receiver); }
    void UnregisterPacketReceiver(PacketFilters::IReceivePacket* receiver) override { receivers.erase(receiver); }

    std::set<PacketFilters::IReceivePacket*> receivers;
};

class FakeFilterFactory : public PacketFilters::IPacketFilterFactory {
public:
    std::shared_ptr<PacketFilters::IPacketDistributer> Create(PacketFilters::PacketFilterType type,
                                                              IGetDataStreamDisplayName& displayName,
                                                              IGetDataStreamTypeDisplayName& typeDisplayName,
                                                              Threading::CallbackDelivery* /*streamCallbacks*/) override {
        requestedType = type;
        // Plain addresses of the caller's interfaces are kept, valid only as long as the stream
        // that asked for the filter.
        nameProvider = &displayName;
        typeNameProvider = &typeDisplayName;
        // The factory shares ownership with the stream, so tests can reach the same filter
        // instance the stream uses.
        filter = std::make_shared<FakeFilter>();
        return filter;
    }

    PacketFilters::PacketFilterType requestedType{99};
    IGetDataStreamDisplayName* nameProvider = nullptr;
    IGetDataStreamTypeDisplayName* typeNameProvider = nullptr;
    std::shared_ptr<FakeFilter> filter;
};

class Handler : public IBytesWrittenHandler {
public:
    void BytesWritten(std::vector<std::byte> bytes) override {
        // The bytes are stored before the hook runs, so a hook that unregisters handlers still
        // leaves this delivery on record.
        received.push_back(std::move(bytes));
        if (onWritten) {
            onWritten();
        }
    }

    std::vector<Bytes> received;
    std::function<void()> onWritten;
};

class NullReceiver : public PacketFilters::IReceivePacket {
public:
    void ReceivePacket(const std::byte*, unsigned) override {}
};

class DataStreamTest : public ::testing::Test {
protected:
    // Member order matters: the stream's initializer uses the log and the factory, so both must be
    // built first, and they are destroyed after it.
    std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
    std::shared_ptr<FakeFilterFactory> factory_ = std::make_shared<FakeFilterFactory>();
    TestStream stream_{PacketFilters::PacketFilterType::HostController, factory_, log_};
};

TEST_F(DataStreamTest, CreatesItsFilterNamingItself) {
    EXPECT_EQ(factory_->requestedType, PacketFilters::PacketFilterType::HostController);
    // The cast selects the interface subobject, whose address may differ from that of the stream
    // object itself.
    EXPECT_EQ(factory_->nameProvider, static_cast<IGetDataStreamDisplayName*>(&stream_));
    EXPECT_EQ(factory_->typeNameProvider, static_cast<IGetDataStreamTypeDisplayName*>(&stream_));
    EXPECT_EQ(stream_.GetPacketFilter(), factory_->filter);
}

TEST_F(DataStreamTest, LogsTransmitLine) {
    const Bytes bytes = Hex("0A FF");
    stream_.LogBytesWritten(bytes.data(), 2);
    // A zero length or a null pointer writes no line, which is why one entry is expected from
    // three calls.
    stream_.LogBytesWritten(bytes.data(), 0);
    stream_.LogBytesWritten(nullptr, 2);

    const auto entries = log_->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "[x, IPv4] TX (2 bytes) [0A FF]");
    EXPECT_EQ(entries[0].level, Logging::LogLevel::Information);
    EXPECT_EQ(entries[0].category, Logging::LogCategory::Communication);
}

TEST_F(DataStreamTest, BytesWrittenHandlersGetTheirOwnCopyInOrder) {
    Handler first;
    Handler second;
    stream_.RegisterBytesWrittenHandler(&first);
    stream_.RegisterBytesWrittenHandler(&second);
    // Registering again neither adds a second call nor moves the handler to the end: the order
    // stays first, then second. The null registration that follows is ignored.
    stream_.RegisterBytesWrittenHandler(&first);
    stream_.RegisterBytesWrittenHandler(nullptr);
    std::vector<Handler*> order;
    first.onWritten = [&] { order.push_back(&first); };
    second.onWritten = [&] { order.push_back(&second); };

    const Bytes bytes = Hex("43 04 01 00 50 01");
    stream_.NotifyBytesWritten(bytes.data(), static_cast<unsigned>(bytes.size()));
    // Neither an empty write nor a null pointer reaches the handlers, so both end up with exactly
    // one delivery.
    stream_.NotifyBytesWritten(bytes.data(), 0);
    stream_.NotifyBytesWritten(nullptr, 6);

    EXPECT_THAT(order, ::testing::ElementsAre(&first, &second));
    EXPECT_THAT(first.received, ::testing::ElementsAre(bytes));
    EXPECT_THAT(second.received, ::testing::ElementsAre(bytes));
    // Equal content at different addresses shows that one handler may change or keep its buffer
    // without affecting the other.
    EXPECT_NE(first.received[0].data(), second.received[0].data());
}

TEST_F(DataStreamTest, RegisteringTwiceAndUnregisteringOnceLeavesHandlerUnregistered) {
    Handler handler;
    stream_.RegisterBytesWrittenHandler(&handler);
    stream_.RegisterBytesWrittenHandler(&handler);
    // Registrations are not counted, so a single unregistration undoes both. Unregistering null
    // does nothing.
    stream_.UnregisterBytesWrittenHandler(&handler);
    stream_.UnregisterBytesWrittenHandler(nullptr);

    const Bytes bytes = Hex("01 02");
    stream_.NotifyBytesWritten(bytes.data(), 2);
    EXPECT_TRUE(handler.received.empty());
}

TEST_F(DataStreamTest, HandlerMayUnregisterItselfAndOthersDuringTheWalk) {
    Handler first;
    Handler second;
    stream_.RegisterBytesWrittenHandler(&first);
    stream_.RegisterBytesWrittenHandler(&second);
    // The first handler removes itself and the second while the stream is still walking its
    // handlers. The second must then be skipped although it was registered when the walk began,
    // and the later notification finds nobody, leaving counts of 1 and 0.
    first.onWritten = [&] {
        stream_.UnregisterBytesWrittenHandler(&first);
        stream_.UnregisterBytesWrittenHandler(&second);
    };

    const Bytes bytes = Hex("01 02");
    stream_.NotifyBytesWritten(bytes.data(), 2);
    stream_.NotifyBytesWritten(bytes.data(), 2);
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_TRUE(second.received.empty());
}

TEST_F(DataStreamTest, ConsumersReceiveStreamNotificationsAndAreForwardedToTheFilter) {
    NotificationRecorder consumer;
    // One registration covers two sources: the stream's own notifications and those of its filter,
    // which the next two calls raise in turn.
    stream_.RegisterNotificationConsumer(&consumer);
    stream_.Notify(ZORV_NotificationId_DataStreamOpened, 0, 0);
    factory_->filter->Notify(ZORV_NotificationId_ReceiveInactivity, 0, 0);
    EXPECT_THAT(consumer.Ids(), ::testing::ElementsAre(ZORV_NotificationId_DataStreamOpened,
                                                      ZORV_NotificationId_ReceiveInactivity));

    stream_.UnregisterNotificationConsumer(&consumer);
    stream_.Notify(ZORV_NotificationId_DataStreamError, 0, 0);
    factory_->filter->Notify(ZORV_NotificationId_CommunicationsReestablished, 0, 0);
    EXPECT_EQ(consumer.Entries().size(), 2u);
    // The filter must have dropped the consumer too; otherwise it would keep a pointer to an
    // object that the caller is free to destroy after unregistering.
    EXPECT_EQ(factory_->filter->GetConsumerCount(), 0u);
}

TEST_F(DataStreamTest, PacketReceiversAreForwardedToTheFilter) {
    NullReceiver receiver;
    stream_.RegisterPacketReceiver(&receiver);
    EXPECT_THAT(factory_->filter->receivers, ::testing::ElementsAre(&receiver));
    stream_.UnregisterPacketReceiver(&receiver);
    EXPECT_TRUE(factory_->filter->receivers.empty());
}

TEST(DataStreamWithRealFilterTest, ConsumerGetsTheFiltersInactivityNotificationsUntilUnregistered) {
    auto log = std::make_shared<LogCapture>();
    auto factory = std::make_shared<PacketFilters::PacketFilterFactory>(log, std::chrono::milliseconds(20));
    TestStream stream(PacketFilters::PacketFilterType::HostController, factory, log);
    // The filter is reached through its distributor interface, so a cast at run time finds the
    // byte input side, or null if it has none. The raw pointer stays usable because the stream
    // goes on holding the filter.
    auto* bytes = dynamic_cast<IByteReceiver*>(stream.GetPacketFilter().get());
    ASSERT_NE(bytes, nullptr);

    NotificationRecorder consumer;
    stream.RegisterNotificationConsumer(&consumer);
    // The silence is reported although no byte has arrived yet. The 60 seconds only bound a
    // failing run; the wait ends as soon as the notification comes.
    ASSERT_TRUE(consumer.WaitFor(ZORV_NotificationId_ReceiveInactivity, std::chrono::seconds(60)));
    const Bytes packet = Hex("06 00 00 00 50 01");
    bytes->ReceiveBytes(packet.data(), static_cast<unsigned>(packet.size()));
    // Checked without waiting, so the notification has to be delivered before ReceiveBytes
    // returns.
    EXPECT_EQ(consumer.Count(ZORV_NotificationId_CommunicationsReestablished), 1u);
    EXPECT_TRUE(log->Contains("[x, IPv4] RX (6 bytes) [06 00 00 00 50 01]"));

    stream.UnregisterNotificationConsumer(&consumer);
    // Clearing comes after unregistering because in the opposite order a new silence could slip an
    // entry in between and fail the final check.
    consumer.Clear();
    // Another silence and its end: the unregistered consumer hears neither.
    ASSERT_TRUE(log->WaitForContaining("Last data received at", std::chrono::seconds(60)));
    bytes->ReceiveBytes(packet.data(), static_cast<unsigned>(packet.size()));
    EXPECT_TRUE(consumer.Entries().empty());
}

TEST(DataStreamWithoutFilterTest, AcceptsAndDropsRegistrations) {
    auto log = std::make_shared<LogCapture>();
    auto factory = std::make_shared<PacketFilters::PacketFilterFactory>(log);
    // The real factory returns no filter for this type value, so the stream has to work with a
    // null filter.
    TestStream stream(static_cast<PacketFilters::PacketFilterType>(1), factory, log);
    ASSERT_EQ(stream.GetPacketFilter(), nullptr);

    NullReceiver receiver;
    NotificationRecorder consumer;
    stream.RegisterPacketReceiver(&receiver);
    stream.UnregisterPacketReceiver(&receiver);
    stream.RegisterNotificationConsumer(&consumer);
    // Without a filter the receiver registration has no effect, but the consumer is still held by
    // the stream itself and hears its notifications.
    stream.Notify(ZORV_NotificationId_DataStreamError, 0, 0);
    EXPECT_THAT(consumer.Ids(), ::testing::ElementsAre(ZORV_NotificationId_DataStreamError));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Transport::DataStreams
