/*
 * Runs the minimal IPv4 stream against a fake controller on loopback, over a socket that the
 * fixture has already connected. Unlike the full IPv4 stream, which makes its own connection from
 * the transport text, this one borrows its creator's socket and closes it when it is destroyed or
 * meets an error. SetUp connects and waits for the controller to see the connection, then each
 * test builds its stream with MakeStream and watches the outcome from three sides: the stream, the
 * controller and the shared log. Many checks compare the whole log, so an extra line from the
 * socket or the stream fails them too.
 */
#include "transport/datastreams/ipv4minimaldatastream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/loopbackcontroller.h"
#include "support/notificationrecorder.h"
#include "support/packetrecorder.h"
#include "support/transportcomponents.h"
#include "support/writeallbytes.h"
#include "transport/datastreams/ipv4datastream.h"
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

constexpr auto MinimalWait = 60s;

// The creator's side: a socket connected to the fake controller, as
// Ethernet discovery makes one. Its read wait is long, so a stream that did
// not wake its reader on close could not stop it in time.
class Ipv4MinimalDataStreamTest : public ::testing::Test {
protected:
    // The steps build on each other: create, configure, connect. A fatal failure here makes
    // GoogleTest skip the test body, so no test runs over a half-prepared socket.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(socket_.Create(error));
        ASSERT_TRUE(socket_.Configure(error));
        ASSERT_TRUE(socket_.ConnectTo("127.0.0.1", controller_.Port(), 2s));
        // Makes the connection count 1 before a test starts, so that CloseConnections has a
        // connection to close and a later count of 1 means nobody connected again.
        ASSERT_TRUE(controller_.WaitForConnections(1, MinimalWait));
    }

    // The stream works on the fixture's own socket, which is why tests can see its close through
    // socket_. It has already tried to open when this returns, so IsOpen and the log can be
    // checked at once.
    std::unique_ptr<Ipv4MinimalDataStream> MakeStream() {
        return std::make_unique<Ipv4MinimalDataStream>(socket_, PacketFilters::PacketFilterType::HostController,
                                                       std::make_shared<PacketFilters::PacketFilterFactory>(log_),
                                                       TransportComponents(controller_.Endpoint()), log_);
    }
    std::string Endpoint() const { return controller_.Endpoint(); }

    std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
    LoopbackController controller_;
    // Declared last because its initializer reads log_, and so that it is destroyed before the
    // controller it is connected to.
    Ipv4Socket socket_{log_, std::chrono::hours(1)};
};

TEST_F(Ipv4MinimalDataStreamTest, CarriesAProbeAndItsReplyOverTheCreatorsSocket) {
    auto stream = MakeStream();
    ASSERT_TRUE(stream->IsOpen());
    EXPECT_EQ(log_->Texts(), std::vector<std::string>{"[IPv4Minimal] Opened " + Endpoint()});
    EXPECT_EQ(log_->Entries()[0].level, Logging::LogLevel::Information);
    EXPECT_EQ(stream->GetDataStreamTypeDisplayName(), "IPv4Minimal");
    EXPECT_EQ(stream->GetDataStreamDisplayName(), Endpoint());
    EXPECT_TRUE(stream->SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType::HostController));

    PacketRecorder host;
    stream->RegisterPacketReceiver(&host);
    const Bytes probe = Hex("05 00 00 00 50 01");
    EXPECT_EQ(WriteAllBytes(*stream, probe), ResultCode::Success);
    ASSERT_TRUE(controller_.WaitForReceived(probe.size(), MinimalWait));
    EXPECT_EQ(controller_.Received(), probe);
    EXPECT_TRUE(log_->Contains("[" + Endpoint() + ", IPv4Minimal] TX (6 bytes) [05 00 00 00 50 01]"));

    const Bytes reply = Hex("06 00 02 00 81 50 0A 0B");
    ASSERT_TRUE(controller_.Send(reply));
    ASSERT_TRUE(host.WaitForCount(1, MinimalWait));
    EXPECT_THAT(host.Packets(), ElementsAre(reply));
    // The recorder is declared after the stream and so is destroyed first; without this the stream
    // would keep a dangling receiver.
    stream->UnregisterPacketReceiver(&host);
}

TEST_F(Ipv4MinimalDataStreamTest, AnswersNamesAsTheIpv4StreamDoes) {
    auto minimal = MakeStream();
    // This stream makes a second connection of its own to the same controller, while the minimal
    // one stays on the fixture's socket.
    Ipv4DataStream full(PacketFilters::PacketFilterType::HostController,
                        std::make_shared<PacketFilters::PacketFilterFactory>(log_), TransportComponents(Endpoint()), log_);
    // The arguments differ on purpose: equal results show that neither stream lets this text into
    // its answer.
    EXPECT_EQ(minimal->GetMinimalTransportString("x"), full.GetMinimalTransportString("y"));
    const std::string port = std::to_string(controller_.Port());
    // Two spellings of the stream's own endpoint, then one without a port, one with another
    // address and one without an address.
    const std::vector<std::string> transports{Endpoint(), "address=127.0.0.1,port=" + port,
                                              "type=ipv4,address=127.0.0.1", "address=127.0.0.2,port=" + port,
                                              "type=ipv4,port=" + port};
    for (const std::string& transport : transports) {
        EXPECT_EQ(minimal->IsProviderOf(TransportComponents(transport)), full.IsProviderOf(TransportComponents(transport)))
            << transport;
    }
    // The loop compares the two streams only with each other and would pass if both refused
    // everything; this pins one answer to true.
    EXPECT_TRUE(minimal->IsProviderOf(TransportComponents(Endpoint())));
}

TEST_F(Ipv4MinimalDataStreamTest, DestroyingStopsTheReaderAtOnceAndClosesTheSocket) {
    auto stream = MakeStream();
    ASSERT_TRUE(stream->IsOpen());
    stream.reset();
    EXPECT_FALSE(socket_.IsOpen());
    EXPECT_TRUE(controller_.WaitForPeerClosed(1, MinimalWait));
    // A reader left waiting out its read wait would overrun the stop limit.
    EXPECT_EQ(log_->CountContaining("did not exit"), 0u);
    // The creator may still close its socket after the stream has done so: the second close adds
    // no line to the log compared below.
    socket_.Close();
    EXPECT_EQ(log_->Texts(), std::vector<std::string>{"[IPv4Minimal] Opened " + Endpoint()});
}

TEST_F(Ipv4MinimalDataStreamTest, AClosedSocketIsNeverReportedAsOpened) {
    // The controller is still listening, so the failed open comes from the closed socket alone and
    // shows that the stream does not connect by itself.
    socket_.Close();
    auto stream = MakeStream();
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(log_->Texts(), std::vector<std::string>{"[IPv4Minimal] Open " + Endpoint() + " failed."});
    EXPECT_EQ(log_->Entries()[0].level, Logging::LogLevel::Error);
    EXPECT_EQ(WriteAllBytes(*stream, Hex("05 00 00 00 50 01")), ResultCode::TransportClosed);
}

TEST_F(Ipv4MinimalDataStreamTest, AnErrorClosesTheSocketAndStartsNoRecovery) {
    auto stream = MakeStream();
    NotificationRecorder consumer;
    stream->RegisterNotificationConsumer(&consumer);

    controller_.CloseConnections();
    ASSERT_TRUE(consumer.WaitFor(ZORV_NotificationId_DataStreamError, MinimalWait));
    const std::string error = "[IPv4Minimal] " + Endpoint() + " Communications Error Detected";
    // The notification and the log line are waited for separately, so the exact comparison that
    // follows does not depend on which comes first.
    ASSERT_TRUE(log_->WaitFor(error, MinimalWait));
    EXPECT_THAT(log_->Texts(), ElementsAre("[IPv4Minimal] Opened " + Endpoint(), "Read failure. Socket closed", error));
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(WriteAllBytes(*stream, Hex("05 00 00 00 50 01")), ResultCode::TransportClosed);

    // Opening again first waits for the old reader, whose error path closes
    // the socket; over the closed socket the open fails plainly, without 80.
    stream->Open();
    EXPECT_FALSE(socket_.IsOpen());
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(log_->Texts().back(), "[IPv4Minimal] Open " + Endpoint() + " failed.");
    EXPECT_THAT(consumer.Ids(), ElementsAre(ZORV_NotificationId_DataStreamError));
    // Still the connection from SetUp: neither the error nor the second Open made another.
    EXPECT_EQ(controller_.ConnectionCount(), 1u);
    stream->UnregisterNotificationConsumer(&consumer);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Transport::DataStreams
