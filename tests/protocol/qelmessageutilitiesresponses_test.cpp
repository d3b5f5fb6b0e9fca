/*
 * Checks the bytes that the response senders put on a simulated stream when a controller answers
 * its host. The fixture registers a recorder as the stream's packet receiver and gives the
 * utilities one stub that supplies both the remote address and the channel. Tests call a sender,
 * then compare its result code with what the recorder and the captured log hold. The failing cases
 * pin which code comes back when address, channel or stream is absent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "protocol/qelmessageutilities.h"
#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/packetrecorder.h"
#include "support/stubremoteprovider.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace Corvelin::MotionControl::Utilities {
namespace {

using Testing::Hex;

// A simulated controller's feature answers the host: the remote address its
// builders see is the host's (0x01), the source its own (0x50).
class SimulatorResponseTest : public ::testing::Test {
protected:
    // The stream is given a pointer to host_, which is declared after it and so destroyed first.
    // The destructor body runs while both still exist, so the receiver is taken off there.
    SimulatorResponseTest() { stream_->RegisterPacketReceiver(&host_); }
    ~SimulatorResponseTest() override { stream_->UnregisterPacketReceiver(&host_); }

    std::shared_ptr<Testing::LogCapture> log_ = std::make_shared<Testing::LogCapture>();
    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream_ =
        std::make_shared<Transport::DataStreams::SimulatedDataStream>(
            Transport::PacketFilters::PacketFilterType::HostController,
            std::make_shared<Transport::PacketFilters::PacketFilterFactory>(log_),
            NamedValues{{"", "42"}, {"type", "simulated"}}, log_);
    Testing::PacketRecorder host_;
    Testing::StubRemoteProvider provider_{std::byte{0x01}, std::byte{0x01}};
    // The provider is asked again at send time: the tests change its answers after this object is
    // built.
    QelMessageUtilities utilities_{&provider_, &provider_};
};

TEST_F(SimulatorResponseTest, EachFormReachesTheHostsPacketReceivers) {
    const std::byte payload[] = {std::byte{0xAA}, std::byte{0xBB}};
    EXPECT_EQ(utilities_.SendHeaderResponseToQelDevice(0x0444, std::byte{0x01}, std::byte{0x00}, std::byte{0x50},
                                                       stream_),
              ResultCode::Success);
    EXPECT_EQ(utilities_.SendExtendedResponseToQelDevice(0x0491, payload, 2, true, std::byte{0x50}, stream_),
              ResultCode::Success);
    EXPECT_EQ(utilities_.SendExtendedSubmessageResponseToQelDevice(0x08C2, 0x0040, payload, 2, std::byte{0x50},
                                                                   stream_, false),
              ResultCode::Success);

    // Identifiers and lengths go out low byte first, so 0x0444 becomes 44 04. In the longer
    // packets the length 04 00 counts a two-byte word plus two payload bytes, and destination 0x01
    // carries the data flag 0x80, giving 81. The word is the channel (01 00) in the second packet
    // and the submessage number (40 00) in the third.
    EXPECT_THAT(host_.Packets(), ::testing::ElementsAre(Hex("44 04 01 00 01 50"), Hex("91 04 04 00 81 50 01 00 AA BB"),
                                                        Hex("C2 08 04 00 81 50 40 00 AA BB")));
    EXPECT_TRUE(log_->Contains("[?, SIMULATION] RX (6 bytes) [44 04 01 00 01 50]"));
}

TEST_F(SimulatorResponseTest, FailedBuildWritesNothing) {
    const std::byte payload[] = {std::byte{0xAA}};
    // The submessage form fails without a channel too, although its packet above carries no
    // channel word.
    provider_.SetChannel(std::nullopt);
    EXPECT_EQ(utilities_.SendExtendedResponseToQelDevice(0x0491, payload, 1, true, std::byte{0x50}, stream_),
              ResultCode::Fail);
    EXPECT_EQ(utilities_.SendExtendedSubmessageResponseToQelDevice(0x08C2, 0x0040, payload, 1, std::byte{0x50},
                                                                   stream_, false),
              ResultCode::Fail);
    provider_.SetAddress(std::nullopt);
    EXPECT_EQ(utilities_.SendHeaderResponseToQelDevice(0x0444, std::byte{0x01}, std::byte{0x00}, std::byte{0x50},
                                                       stream_),
              ResultCode::Fail);
    // Fail rather than InternalError: the missing address is noticed before the missing stream.
    EXPECT_EQ(utilities_.SendHeaderResponseToQelDevice(0x0444, std::byte{0x01}, std::byte{0x00}, std::byte{0x50},
                                                       nullptr),
              ResultCode::Fail);
    EXPECT_EQ(host_.Count(), 0u);
    EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(SimulatorResponseTest, WithoutAStreamNothingIsWritten) {
    EXPECT_EQ(utilities_.SendHeaderResponseToQelDevice(0x0444, std::byte{0x01}, std::byte{0x00}, std::byte{0x50},
                                                       nullptr),
              ResultCode::InternalError);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
