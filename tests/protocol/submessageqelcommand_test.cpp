/*
 * Checks the bytes that SubmessageQelCommand writes and the result codes it gives back. A command
 * needs two steps before it can send: InitializeCommandIds, which BlockFeature calls in its
 * constructor, and InitializeComms, which supplies address, channel and stream. Tests that wait
 * for a reply run on a ScriptedModuleBed, whose controller matches each written packet and may
 * answer it. The others bind a StubDataStream directly and look at what was written.
 */
#include "protocol/submessageqelcommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>

#include "devices/features/framework/devicefeature.h"
#include "support/hexbytes.h"
#include "support/stubdatastream.h"
#include "support/scriptedmodulebed.h"
#include "support/stubremoteprovider.h"

namespace Corvelin::MotionControl::Protocol::Qel {
namespace {

using namespace std::chrono_literals;
using Devices::QelProcessorKey;
using Testing::Bytes;
using Testing::Hex;
using ::testing::ElementsAre;

// A feature that owns one parameter block and accepts every reply to it.
class BlockFeature : public Devices::Features::DeviceFeature {
public:
    // The base is constructed first and gets its copy of the pointer before the member takes the
    // original by move. The body must go through command_, since the parameter is empty by then.
    BlockFeature(std::uint16_t subMessageId, std::shared_ptr<SubmessageQelCommand> command)
        : DeviceFeature(Devices::FirmwareVersion(), {}, command), command_(std::move(command)) {
        // The ids stand in the order set, request, reply: sets below start with C0 08, requests
        // with C1 08, and the feature listens for 0x08C2.
        command_->InitializeCommandIds(subMessageId, 0x08C0, 0x08C1, 0x08C2, *this);
    }

    bool ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& /*packet*/) override {
        return true;
    }

    SubmessageQelCommand& Command() { return *command_; }

private:
    std::shared_ptr<SubmessageQelCommand> command_;
};

TEST(SubmessageQelCommandTest, TellsItsFeatureToListenForItsOwnBlockOnly) {
    auto command = std::make_shared<SubmessageQelCommand>();
    EXPECT_FALSE(command->IsInitialized());
    BlockFeature feature(0x40, command);

    EXPECT_THAT(feature.GetCommandKeysForProcessMessage(), ElementsAre(QelProcessorKey(0x08C2, 0x40)));
    EXPECT_THAT(command->GetProcessorKeys(), ElementsAre(QelProcessorKey(0x08C2, 0x40)));
    // Ids alone do not make the command initialized; it has no stream or address yet.
    EXPECT_FALSE(command->IsInitialized());
}

TEST(SubmessageQelCommandTest, IsNotInitializedWithoutIdsEvenWhenBound) {
    SubmessageQelCommand command;
    Testing::StubRemoteProvider provider(std::byte{0x50}, std::byte{0x01});
    command.InitializeComms(&provider, &provider, std::make_shared<Testing::StubDataStream>());
    EXPECT_FALSE(command.IsInitialized());
}

TEST(SubmessageQelCommandTest, RequestsItsBlockAndWaitsForTheReply) {
    Testing::ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<BlockFeature>(0x40, std::make_shared<SubmessageQelCommand>()));
    bed.Initialize();
    ASSERT_TRUE(feature->Command().IsInitialized());
    // Ids travel low byte first, so C1 08 is 0x08C1. The request holds 40 as the sub-message id,
    // 01 as the channel and 50 as the address. The reply's 06 00 counts the six bytes after its
    // header, which begin with 40 00, the id that ties it to this block.
    bed.controller.Expect("C1 08 40 01 50 01").Reply("C2 08 06 00 81 50 40 00 01 00 AA BB");
    bed.controller.Expect("C1 08 40 01 50 01");

    EXPECT_EQ(feature->Command().SendRequestMessageAndWaitForResponse(2000ms, *feature), ResultCode::Success);
    // The second request has no scripted reply, so the wait must run out; the first reply does not
    // count for it.
    EXPECT_EQ(feature->Command().SendRequestMessageAndWaitForResponse(100ms, *feature), ResultCode::Timeout);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

TEST(SubmessageQelCommandTest, SendsItsBlockWithOrWithoutTheChannelWord) {
    Testing::ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<BlockFeature>(0x40, std::make_shared<SubmessageQelCommand>()));
    bed.Initialize();
    const std::array<std::byte, 4> payload{std::byte{0x11}, std::byte{0x22}, std::byte{0x33}, std::byte{0x44}};
    // With the channel word the length is 8: two id bytes, two channel bytes, four of payload.
    // Without it the length is 6. D0 is the address 0x50 with 0x80 added, which marks a packet
    // with data after the header.
    bed.controller.Expect("C0 08 08 00 D0 01 40 00 01 00 11 22 33 44").Reply("C2 08 02 00 81 50 40 00");
    bed.controller.Expect("C0 08 06 00 D0 01 40 00 11 22 33 44");

    EXPECT_EQ(feature->Command().SendSetMessageAndWaitForResponse(payload.data(), 4, 2000ms, *feature, true),
              ResultCode::Success);
    EXPECT_EQ(feature->Command().SendSetMessage(payload.data(), 4, false), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

TEST(SubmessageQelCommandTest, SendsAWideSubMessageIdWholeInASetButOnlyItsLowByteInARequest) {
    auto stream = std::make_shared<Testing::StubDataStream>();
    Testing::StubRemoteProvider provider(std::byte{0x50}, std::byte{0x02});
    auto command = std::make_shared<SubmessageQelCommand>();
    BlockFeature feature(0x1234, command);
    command->InitializeComms(&provider, &provider, stream);

    EXPECT_EQ(command->SendRequestMessage(), ResultCode::Success);
    EXPECT_EQ(command->SendSetMessage(nullptr, 0, false), ResultCode::Success);
    // A request has one byte for the id, so 0x1234 goes out as 34, while a set carries it whole as
    // 34 12. The set with no payload still has length 2.
    EXPECT_THAT(stream->GetWrittenPackets(), ElementsAre(Hex("C1 08 34 02 50 01"), Hex("C0 08 02 00 D0 01 34 12")));
}

TEST(SubmessageQelCommandTest, ReportsWhatIsMissingAndWritesNothing) {
    const std::array<std::byte, 2> payload{std::byte{1}, std::byte{2}};
    auto stream = std::make_shared<Testing::StubDataStream>();
    Testing::StubRemoteProvider provider(std::byte{0x50}, std::byte{0x01});
    auto command = std::make_shared<SubmessageQelCommand>();
    BlockFeature feature(0x40, command);

    // Not bound.
    EXPECT_EQ(command->SendRequestMessage(), ResultCode::NotInitialized);
    EXPECT_EQ(command->SendSetMessage(payload.data(), 2, true), ResultCode::NotInitialized);
    EXPECT_EQ(command->SendRequestMessageAndWaitForResponse(100ms, feature), ResultCode::NotInitialized);

    command->InitializeComms(&provider, &provider, stream);
    provider.SetChannel(std::nullopt);
    EXPECT_EQ(command->SendRequestMessage(), ResultCode::NotInitialized);
    // A missing channel stops the set even though no channel word was asked for, and with Fail
    // where the request gives NotInitialized.
    EXPECT_EQ(command->SendSetMessage(payload.data(), 2, false), ResultCode::Fail);

    provider.SetChannel(std::byte{0x01});
    provider.SetAddress(std::nullopt);
    EXPECT_EQ(command->SendRequestMessage(), ResultCode::Fail);
    EXPECT_EQ(command->SendSetMessage(payload.data(), 2, false), ResultCode::Fail);
    EXPECT_EQ(stream->GetWriteCount(), 0u);

    // A refused write: the stream's own result for the request and the set.
    provider.SetAddress(std::byte{0x50});
    stream->SetWriteResult(ResultCode::TransportClosed);
    EXPECT_EQ(command->SendRequestMessage(), ResultCode::TransportClosed);
    EXPECT_EQ(command->SendSetMessageAndWaitForResponse(payload.data(), 2, 100ms, feature, true),
              ResultCode::TransportClosed);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Protocol::Qel
