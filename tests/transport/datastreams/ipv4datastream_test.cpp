#include "transport/datastreams/ipv4datastream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/loopbackcontroller.h"
#include "support/notificationrecorder.h"
#include "support/packetrecorder.h"
#include "support/signal.h"
#include "support/sigpipecounter.h"
#include "support/transportcomponents.h"
#include "support/writeallbytes.h"
#include "threading/deferredcallbacks.h"
#include "transport/datastreams/ibytereceiver.h"
#include "transport/packetfilters/corvelinhostcontrollerpacketfilter.h"
#include "transport/packetfilters/packetfilterfactory.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using Testing::LogCapture;
using Testing::LoopbackController;
using Testing::NotificationRecorder;
using Testing::PacketRecorder;
using Testing::TransportComponents;
using Testing::WriteAllBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr auto Wait = 60s;

// A packet filter stand-in that records how the reader hands bytes over.
class ByteChunkRecorder : public PacketFilters::IPacketDistributer, public IByteReceiver {
public:
    void RegisterPacketReceiver(PacketFilters::IReceivePacket* /*receiver*/) override {}
    void UnregisterPacketReceiver(PacketFilters::IReceivePacket* /*receiver*/) override {}
    void DropPartialPacket() override {}

    void ReceiveBytes(const std::byte* bytes, unsigned count) override {
        {
            std::lock_guard lock(mutex_);
            chunks_.emplace_back(bytes, bytes + count);
        }
        changed_.notify_all();
    }

    std::vector<Bytes> WaitForBytes(std::size_t total, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] {
            std::size_t count = 0;
            for (const Bytes& chunk : chunks_) {
                count += chunk.size();
            }
            return count >= total;
        });
        return chunks_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Bytes> chunks_;
};

class ByteChunkRecorderFactory : public PacketFilters::IPacketFilterFactory {
public:
    std::shared_ptr<PacketFilters::IPacketDistributer> Create(
        PacketFilters::PacketFilterType /*type*/, IGetDataStreamDisplayName& /*displayName*/,
        IGetDataStreamTypeDisplayName& /*typeDisplayName*/, Threading::CallbackDelivery* /*streamCallbacks*/) override {
        return recorder;
    }
    std::shared_ptr<ByteChunkRecorder> recorder = std::make_shared<ByteChunkRecorder>();
};

// Writes an answer every 5 ms, up to 200 times, until a write fails (the
// connection was reset): that write's result.
ResultCode AnswerUntilTheConnectionFails(Ipv4DataStream& stream) {
    const Bytes answer = Hex("05 00 00 00 50 01");
    ResultCode result = ResultCode::Success;
    for (int turn = 0; turn < 200 && result == ResultCode::Success; ++turn) {
        result = WriteAllBytes(stream, answer);
        if (result == ResultCode::Success) {
            std::this_thread::sleep_for(5ms);
        }
    }
    return result;
}

class Ipv4DataStreamTest : public ::testing::Test {
protected:
    std::unique_ptr<Ipv4DataStream> MakeStream(
        const std::string& transport, std::chrono::milliseconds recoveryInterval = 20ms,
        std::chrono::milliseconds inactivityWindow =
            PacketFilters::CorvelinHostControllerPacketFilter::DefaultInactivityWindow) {
        return std::make_unique<Ipv4DataStream>(
            PacketFilters::PacketFilterType::HostController,
            std::make_shared<PacketFilters::PacketFilterFactory>(log_, inactivityWindow),
            TransportComponents(transport), log_, recoveryInterval);
    }
    std::unique_ptr<Ipv4DataStream> MakeStream() {
        return MakeStream("type=ipv4,address=127.0.0.1,port=" + std::to_string(controller_.Port()));
    }
    std::string Endpoint() const { return controller_.Endpoint(); }
    std::size_t IndexOf(const std::string& text) const {
        const auto texts = log_->Texts();
        return static_cast<std::size_t>(std::find(texts.begin(), texts.end(), text) - texts.begin());
    }

    std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
    LoopbackController controller_;
};

TEST_F(Ipv4DataStreamTest, OpensAndCarriesPacketsBothWays) {
    auto stream = MakeStream();
    ASSERT_TRUE(stream->IsOpen());
    ASSERT_FALSE(log_->Entries().empty());
    const auto opened = log_->Entries().front();
    EXPECT_EQ(opened.text, "[IPv4] Opened " + Endpoint());
    EXPECT_EQ(opened.level, Logging::LogLevel::Information);
    EXPECT_EQ(opened.category, Logging::LogCategory::Internal);
    EXPECT_EQ(stream->GetDataStreamDisplayName(), Endpoint());
    EXPECT_EQ(stream->GetDataStreamTypeDisplayName(), "IPv4");
    EXPECT_EQ(stream->GetMinimalTransportString("anything"), Endpoint());
    EXPECT_TRUE(stream->SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType::HostController));
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));

    PacketRecorder host;
    stream->RegisterPacketReceiver(&host);
    const Bytes request = Hex("05 00 00 00 50 01");
    EXPECT_EQ(WriteAllBytes(*stream, request), ResultCode::Success);
    ASSERT_TRUE(controller_.WaitForReceived(request.size(), Wait));
    EXPECT_EQ(controller_.Received(), request);
    EXPECT_TRUE(log_->Contains("[" + Endpoint() + ", IPv4] TX (6 bytes) [05 00 00 00 50 01]"));

    const Bytes first = Hex("06 00 00 00 01 50");
    const Bytes second = Hex("64 04 02 00 81 50 01 00");
    Bytes reply = first;
    reply.insert(reply.end(), second.begin(), second.end());
    ASSERT_TRUE(controller_.Send(reply));
    ASSERT_TRUE(host.WaitForCount(2, Wait));
    EXPECT_THAT(host.Packets(), ElementsAre(first, second));
    EXPECT_NE(host.Threads()[0], std::this_thread::get_id());
    stream->UnregisterPacketReceiver(&host);
}

TEST_F(Ipv4DataStreamTest, ReaderHandsOverAWholeReplyAtOnce) {
    auto factory = std::make_shared<ByteChunkRecorderFactory>();
    Ipv4DataStream stream(PacketFilters::PacketFilterType::HostController, factory, TransportComponents(Endpoint()), log_);
    ASSERT_TRUE(stream.IsOpen());
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));
    const Bytes reply = Hex("06 00 54 00 81 50 44 04 01 00 01 50");
    ASSERT_TRUE(controller_.Send(reply));
    EXPECT_THAT(factory->recorder->WaitForBytes(reply.size(), Wait), ElementsAre(reply));
}

TEST_F(Ipv4DataStreamTest, NamesFollowTheComponentsWithDefaultPort) {
    auto bare = MakeStream(Endpoint());
    EXPECT_TRUE(bare->IsOpen());
    EXPECT_EQ(bare->GetDataStreamDisplayName(), Endpoint());

    // Whether something answers on the default port does not matter here.
    auto byDefault = MakeStream("type=ipv4,address=127.0.0.1");
    EXPECT_EQ(byDefault->GetDataStreamDisplayName(), "127.0.0.1:40303");
    EXPECT_EQ(byDefault->GetMinimalTransportString(""), "127.0.0.1:40303");

    struct Case {
        std::string transport;
        bool provider;
    };
    const Case cases[] = {
        {"type=ipv4,address=127.0.0.1", true},       {"127.0.0.1:40303", true},
        {"address=127.0.0.1,port=40303", true},      {"address=127.0.0.1,port=40304", false},
        {"address=localhost,port=40303", false},     {"type=ipv4,port=40303", false},
        {"address=127.0.0.1,port=abc", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(byDefault->IsProviderOf(TransportComponents(c.transport)), c.provider) << c.transport;
    }
}

TEST_F(Ipv4DataStreamTest, OpenAbortedWithoutAddressOrUsablePort) {
    const std::string port = std::to_string(controller_.Port());
    struct Case {
        std::string transport;
        std::string line;
    };
    const Case cases[] = {
        {"type=ipv4,port=" + port, "[IPv4] Open aborted. Missing or invalid address"},
        {"type=ipv4,address=127.0.0.1,port=0", "[IPv4] Open aborted. Missing or invalid port"},
        {"type=ipv4,address=127.0.0.1,port=65536", "[IPv4] Open aborted. Missing or invalid port"},
        {"type=ipv4,address=127.0.0.1,port=-1", "[IPv4] Open aborted. Missing or invalid port"},
        {"type=ipv4,address=127.0.0.1,port=abc", "[IPv4] Open aborted. Missing or invalid port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transport);
        log_->Clear();
        auto stream = MakeStream(c.transport);
        EXPECT_FALSE(stream->IsOpen());
        ASSERT_FALSE(log_->Entries().empty());
        EXPECT_EQ(log_->Entries().back().text, c.line);
        EXPECT_EQ(log_->Entries().back().level, Logging::LogLevel::Error);
        EXPECT_EQ(stream->GetDataStreamDisplayName(), "");
        EXPECT_EQ(WriteAllBytes(*stream, Hex("05 00 00 00 50 01")), ResultCode::TransportClosed);
    }
    EXPECT_EQ(controller_.ConnectionCount(), 0u);
}

TEST_F(Ipv4DataStreamTest, NothingListeningFailsTheOpenWithoutRecovery) {
    controller_.StopListening();
    auto stream = MakeStream();
    EXPECT_FALSE(stream->IsOpen());
    const auto entries = log_->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, Logging::LogLevel::Information);
    EXPECT_THAT(entries[0].text, StartsWith("Socket ConnectTo "));
    EXPECT_THAT(entries[0].text, HasSubstr(Endpoint()));
    EXPECT_EQ(entries[1].text, "[IPv4] Open " + Endpoint() + " failed.");
    EXPECT_EQ(entries[1].level, Logging::LogLevel::Error);
    EXPECT_EQ(entries[1].category, Logging::LogCategory::Internal);

    EXPECT_EQ(WriteAllBytes(*stream, Hex("05 00 00 00 50 01")), ResultCode::TransportClosed);
    EXPECT_EQ(log_->Entries().size(), 2u);
    // Recovery, were it running, would reconnect within a few intervals.
    ASSERT_TRUE(controller_.StartListening());
    EXPECT_FALSE(controller_.WaitForConnections(1, 300ms));
}

TEST_F(Ipv4DataStreamTest, ServerClosingIsReportedAndTheStreamReconnects) {
    auto stream = MakeStream();
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));
    NotificationRecorder consumer;
    stream->RegisterNotificationConsumer(&consumer);

    controller_.CloseConnections();
    ASSERT_TRUE(consumer.WaitFor(ZORV_NotificationId_DataStreamOpened, Wait));
    EXPECT_THAT(consumer.Ids(), ElementsAre(ZORV_NotificationId_DataStreamError, ZORV_NotificationId_DataStreamOpened));
    EXPECT_TRUE(stream->IsOpen());

    const auto entries = log_->Entries();
    const std::size_t readFailure = IndexOf("Read failure. Socket closed");
    const std::size_t error = IndexOf("[IPv4] " + Endpoint() + " Communications Error Detected");
    ASSERT_LT(error, entries.size());
    ASSERT_LT(readFailure, error);
    EXPECT_EQ(entries[readFailure].level, Logging::LogLevel::Error);
    EXPECT_EQ(entries[readFailure].category, Logging::LogCategory::Internal);
    EXPECT_EQ(entries[error].level, Logging::LogLevel::Error);
    EXPECT_EQ(entries[error].category, Logging::LogCategory::Communication);
    EXPECT_EQ(log_->Count("[IPv4] Opened " + Endpoint()), 2u);

    ASSERT_TRUE(controller_.WaitForConnections(2, Wait));
    const Bytes request = Hex("05 00 00 00 50 01");
    EXPECT_EQ(WriteAllBytes(*stream, request), ResultCode::Success);
    EXPECT_TRUE(controller_.WaitForReceived(request.size(), Wait));
    stream->UnregisterNotificationConsumer(&consumer);
}

// A move-completed message cut off by a lost connection must not be
// completed with the first bytes of the next connection.
TEST_F(Ipv4DataStreamTest, APacketCutOffByTheLostConnectionIsDroppedOnReconnect) {
    auto stream = MakeStream();
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));
    PacketRecorder host;
    stream->RegisterPacketReceiver(&host);
    const Bytes before = Hex("64 04 0E 00 81 50 01 00 11 11 11 11 11 11 11 11 11 11 11 11");
    const Bytes after = Hex("64 04 0E 00 81 50 01 00 22 22 22 22 22 22 22 22 22 22 22 22");

    // Header, channel and 4 of the 12 status bytes; then the controller
    // closes (in order, so the reader takes the bytes before the end).
    ASSERT_TRUE(controller_.Send(Bytes(before.begin(), before.begin() + 12)));
    controller_.CloseConnections();
    ASSERT_TRUE(controller_.WaitForConnections(2, Wait));
    ASSERT_TRUE(log_->WaitFor("[IPv4] Opened " + Endpoint(), Wait, 2));
    ASSERT_TRUE(controller_.Send(after));

    ASSERT_TRUE(host.WaitForCount(1, Wait));
    EXPECT_THAT(host.Packets(), ElementsAre(after));
    EXPECT_TRUE(log_->Contains("[" + Endpoint() + ", IPv4] Dropped a partial packet of 12 bytes "
                               "[64 04 0E 00 81 50 ...] left by the previous connection."));
    stream->UnregisterPacketReceiver(&host);
}

TEST_F(Ipv4DataStreamTest, RecoveryRetriesUntilTheControllerIsBack) {
    auto stream = MakeStream();
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));
    NotificationRecorder consumer;
    stream->RegisterNotificationConsumer(&consumer);
    controller_.StopListening();
    controller_.CloseConnections();

    const std::string failed = "[IPv4] Open " + Endpoint() + " failed.";
    ASSERT_TRUE(log_->WaitFor(failed, Wait, 2));
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(WriteAllBytes(*stream, Hex("05 00 00 00 50 01")), ResultCode::TransportClosed);

    ASSERT_TRUE(controller_.StartListening());
    ASSERT_TRUE(consumer.WaitFor(ZORV_NotificationId_DataStreamOpened, Wait));
    EXPECT_TRUE(stream->IsOpen());
    EXPECT_EQ(consumer.Count(ZORV_NotificationId_DataStreamError), 1u);
    EXPECT_TRUE(controller_.WaitForConnections(2, Wait));
    stream->UnregisterNotificationConsumer(&consumer);
}

// While the stream has no connection nobody looks at one, and the time
// without bytes is the silence again: it is reported (77) as it was
// before the reader began judging silences by the connection.
TEST_F(Ipv4DataStreamTest, AStreamThatLostItsConnectionFallsSilent) {
    auto stream = MakeStream("type=ipv4,address=127.0.0.1,port=" + std::to_string(controller_.Port()), 20ms, 100ms);
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));
    NotificationRecorder consumer;
    stream->RegisterNotificationConsumer(&consumer);
    // The silence since the opening ends with a packet; the next one, from
    // that packet on, spans the connection's loss and is reported (by the
    // reader's looks, should it last a window before the loss).
    ASSERT_TRUE(consumer.WaitFor(ZORV_NotificationId_ReceiveInactivity, Wait));
    ASSERT_TRUE(controller_.Send(Hex("06 00 00 00 50 01")));
    ASSERT_TRUE(consumer.WaitFor(ZORV_NotificationId_CommunicationsReestablished, Wait));
    controller_.StopListening();
    controller_.CloseConnections();
    ASSERT_TRUE(consumer.WaitFor(ZORV_NotificationId_DataStreamError, Wait));
    EXPECT_TRUE(consumer.WaitFor(ZORV_NotificationId_ReceiveInactivity, Wait, 2));
    stream->UnregisterNotificationConsumer(&consumer);
}

// A module answering from inside a delivery writes on the reader's own
// thread; here the controller has reset the connection by then, so the send
// fails and that thread takes the error path while its reader is still out.
TEST_F(Ipv4DataStreamTest, SendFailureTakesTheErrorPathOnceWithoutSigpipe) {
    Testing::SigpipeCounter sigpipes;
    auto stream = MakeStream();
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));
    NotificationRecorder consumer;
    stream->RegisterNotificationConsumer(&consumer);

    Testing::Signal delivered;
    Testing::Signal resetDone;
    Testing::Signal answered;
    ResultCode result = ResultCode::Success;
    PacketRecorder host;
    host.SetHook([&](const PacketRecorder::Packet&) {
        delivered.Set();
        ASSERT_TRUE(resetDone.WaitFor(Wait));
        result = AnswerUntilTheConnectionFails(*stream);
        answered.Set();
    });
    stream->RegisterPacketReceiver(&host);

    ASSERT_TRUE(controller_.Send(Hex("06 00 54 00 01 50")));
    ASSERT_TRUE(delivered.WaitFor(Wait));
    controller_.StopListening();
    controller_.ResetConnections();
    resetDone.Set();
    ASSERT_TRUE(answered.WaitFor(Wait));

    EXPECT_EQ(result, ResultCode::TransportError);
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(log_->CountContaining("[IPv4] " + Endpoint() + " TX failure: 'send' error code "), 1u);
    EXPECT_EQ(log_->Count("[IPv4] " + Endpoint() + " Communications Error Detected"), 1u);
    // Raised once the read whose answer met the failure has been handed on.
    EXPECT_TRUE(consumer.WaitFor(ZORV_NotificationId_DataStreamError, Wait));
    EXPECT_EQ(consumer.Count(ZORV_NotificationId_DataStreamError), 1u);
    // The reader, woken by the close, ends without a failure of its own.
    EXPECT_EQ(log_->CountContaining("Read failure."), 0u);
    EXPECT_EQ(WriteAllBytes(*stream, Hex("05 00 00 00 50 01")), ResultCode::TransportClosed);
    EXPECT_EQ(sigpipes.Count(), 0);
    stream->UnregisterPacketReceiver(&host);
    stream->UnregisterNotificationConsumer(&consumer);
}

// A controller that stops reading fails the stream's write at its limit,
// and may still send: what it sends once the error is raised is never read,
// so nothing of that connection comes after its error. The error's consumer
// runs on the thread raising it, before the stream closes, and there has
// the controller send a status and looks for it for as long as a woken
// reader would take to read it on a loaded machine.
TEST_F(Ipv4DataStreamTest, WhatARefusedWriteLeavesUnreadIsNeverReadAfterTheError) {
    constexpr auto ReadWouldTake = 3s;
    // Declared before the stream, so that they outlive it.
    PacketRecorder host;
    bool sentAtTheError = false;
    bool readAfterTheError = false;
    Testing::Signal looked;
    NotificationRecorder consumer;
    consumer.SetHook([&](ZORV_NotificationId id) {
        if (id == ZORV_NotificationId_DataStreamError && !looked.IsSet()) {
            sentAtTheError = controller_.Send(Hex("06 00 54 00 01 50"));
            readAfterTheError = host.WaitForCount(1, ReadWouldTake);
            looked.Set();
        }
    });
    auto stream = MakeStream();
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));
    stream->RegisterPacketReceiver(&host);
    stream->RegisterNotificationConsumer(&consumer);

    controller_.HoldReading();
    const Bytes chunk(64 * 1024, std::byte{0x5A});
    ResultCode result = ResultCode::Success;
    // Loopback buffers take some megabytes before a write has to wait.
    for (int written = 0; written < 4096 && result == ResultCode::Success; ++written) {
        result = WriteAllBytes(*stream, chunk);
    }
    EXPECT_EQ(result, ResultCode::TransportError);
    EXPECT_EQ(log_->CountContaining(" TX failure: 'send' timeout"), 1u);
    ASSERT_TRUE(looked.WaitFor(Wait));
    EXPECT_TRUE(sentAtTheError);
    EXPECT_FALSE(readAfterTheError);
    stream->UnregisterNotificationConsumer(&consumer);
    stream->UnregisterPacketReceiver(&host);
}

// The stream's callback thread reads the connection while it runs no
// callback. A packet it reads whose receiver's write meets the connection's
// reset takes the error path there, and the close does not wait for the
// reader, which may be waiting for that very read to end.
TEST_F(Ipv4DataStreamTest, AFailureMetInsideAReadOnTheCallbackThreadClosesWithoutWaitingForTheReader) {
    auto stream = MakeStream();
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));
    NotificationRecorder consumer;
    stream->RegisterNotificationConsumer(&consumer);

    std::atomic<std::thread::id> callbackThread{};
    std::atomic<int> seen{0};
    Testing::Signal readOnTheCallbackThread;
    Testing::Signal resetDone;
    Testing::Signal answered;
    ResultCode result = ResultCode::Success;
    PacketRecorder host;
    host.SetHook([&](const PacketRecorder::Packet&) {
        if (std::this_thread::get_id() != callbackThread.load()) {
            // Raised as an application callback is: it starts the stream's
            // callback thread, which takes the reading once idle.
            Threading::DeferredCallbacks::Run([&callbackThread] { callbackThread = std::this_thread::get_id(); });
            ++seen;
            return;
        }
        readOnTheCallbackThread.Set();
        ASSERT_TRUE(resetDone.WaitFor(Wait));
        result = AnswerUntilTheConnectionFails(*stream);
        answered.Set();
    });
    stream->RegisterPacketReceiver(&host);

    // One packet at a time, until the callback thread reads one.
    for (int sent = 0; sent < 200 && !readOnTheCallbackThread.IsSet(); ++sent) {
        ASSERT_TRUE(controller_.Send(Hex("06 00 54 00 01 50")));
        const auto deadline = std::chrono::steady_clock::now() + Wait;
        while (seen.load() <= sent && !readOnTheCallbackThread.IsSet() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
    }
    ASSERT_TRUE(readOnTheCallbackThread.WaitFor(Wait));
    controller_.StopListening();
    controller_.ResetConnections();
    resetDone.Set();
    ASSERT_TRUE(answered.WaitFor(Wait));

    EXPECT_EQ(result, ResultCode::TransportError);
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(log_->Count("[IPv4] " + Endpoint() + " Communications Error Detected"), 1u);
    // Raised once the read whose answer met the failure has been handed on.
    EXPECT_TRUE(consumer.WaitFor(ZORV_NotificationId_DataStreamError, Wait));
    EXPECT_EQ(consumer.Count(ZORV_NotificationId_DataStreamError), 1u);
    // The close left the reader to end by itself rather than wait for it.
    EXPECT_EQ(log_->CountContaining("did not exit within"), 0u);
    EXPECT_EQ(log_->CountContaining("Read failure."), 0u);
    stream->UnregisterPacketReceiver(&host);
    stream->UnregisterNotificationConsumer(&consumer);
    stream.reset();
    EXPECT_EQ(log_->CountContaining("did not exit within"), 0u);
}

TEST_F(Ipv4DataStreamTest, CloseStopsTheReaderAndLogsNothing) {
    auto stream = MakeStream();
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));
    log_->Clear();
    stream->Close();
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_TRUE(controller_.WaitForPeerClosed(1, Wait));
    EXPECT_EQ(WriteAllBytes(*stream, Hex("05 00 00 00 50 01")), ResultCode::TransportClosed);
    EXPECT_EQ(stream->GetDataStreamDisplayName(), Endpoint());
    stream.reset();
    EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(Ipv4DataStreamTest, WriteArguments) {
    auto stream = MakeStream();
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));
    log_->Clear();
    EXPECT_EQ(stream->WriteBytes(nullptr, 6), ResultCode::InvalidArgument);
    EXPECT_EQ(stream->WriteBytes(nullptr, 0), ResultCode::Success);
    EXPECT_TRUE(stream->IsOpen());
    EXPECT_TRUE(log_->Entries().empty());
    const Bytes marker = Hex("AA");
    EXPECT_EQ(WriteAllBytes(*stream, marker), ResultCode::Success);
    ASSERT_TRUE(controller_.WaitForReceived(1, Wait));
    EXPECT_EQ(controller_.Received(), marker);
}

TEST_F(Ipv4DataStreamTest, DestroyingDuringRecoveryEndsItAtOnce) {
    auto stream = MakeStream(Endpoint(), DataStreamRecovery::RetryInterval);
    ASSERT_TRUE(controller_.WaitForConnections(1, Wait));
    controller_.StopListening();
    controller_.CloseConnections();
    ASSERT_TRUE(log_->WaitFor("[IPv4] Open " + Endpoint() + " failed.", Wait));
    stream.reset();
    // The recovery worker sleeps in a cancellable wait: no overrun.
    EXPECT_EQ(log_->CountContaining("did not exit"), 0u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Transport::DataStreams
