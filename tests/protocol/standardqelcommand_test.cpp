/*
 * Checks how a command builds host packets, writes them to its stream and waits for the
 * controller's reply. A rig joins the command to a feature, a stub that supplies address and
 * channel, and a stub stream. A waiting send ends well when the feature's last-processed time is
 * stamped after the send began, so the tests steer the outcome by having the stream's responder
 * stamp the feature at once, later or not at all. Binding has to come before a send, and the tests
 * cover what happens without it. The remaining tests cover channel matching, the provider calls
 * and binding a second time.
 */
#include "protocol/standardqelcommand.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "support/signal.h"
#include "threading/workerthread.h"
#include "support/stubdatastream.h"
#include "support/stubremoteprovider.h"

namespace Corvelin::MotionControl::Protocol::Qel {
namespace {

using namespace std::chrono_literals;
using Devices::FirmwareVersion;
using Devices::Features::DeviceFeature;
using Testing::StubDataStream;
using Testing::StubRemoteProvider;
using Packet = std::vector<std::byte>;
using Clock = std::chrono::steady_clock;

// Takes ints because std::byte has no implicit conversion from a number, which would force a cast
// on each literal. The cast here keeps the low eight bits, so values should stay within 0 to 0xFF.
Packet PacketOf(std::initializer_list<int> values) {
    Packet packet;
    for (int value : values) {
        packet.push_back(static_cast<std::byte>(value));
    }
    return packet;
}

// At namespace scope, so the captureless lambdas in the case tables can use it.
const Packet Payload = PacketOf({0xA1, 0xA2, 0xA3, 0xA4});

// A command bound as a module binds it: the feature that owns it is the
// processor it waits on, and the stub stream's responder plays the module
// stamping the feature once the controller's reply has been dispatched.
struct CommandRig {
    CommandRig() = default;
    // Not copyable, because a responder set by ReplyAfter captures this rig's address.
    CommandRig(const CommandRig&) = delete;
    CommandRig& operator=(const CommandRig&) = delete;
    // The destructor body runs before the members are destroyed, so the stream is stopped while
    // the feature that a responder stamps still exists.
    ~CommandRig() { stream->Stop(); }

    void Bind() { command->InitializeComms(&remote, &remote, stream); }

    // Uses the steady clock, the clock type the feature's time is compared in; adjusting the
    // system time cannot move a stamp before its request.
    void StampFeature() { feature.SetLastMessageProcessedAt(Clock::now()); }

    void ReplyAfter(std::chrono::milliseconds delay) {
        stream->SetResponder([this](const Packet&) { StampFeature(); }, delay);
    }

    // Must stay ahead of feature, whose initializer takes this pointer; members are initialized in
    // the order they are declared.
    std::shared_ptr<StandardQelCommand> command = std::make_shared<StandardQelCommand>();
    DeviceFeature feature{FirmwareVersion(), {}, command};
    // Address 0x50 and channel 0x02 are the values to look for in the expected packets: 0x50 turns
    // up as the fifth byte, or as 0xD0 when data follows.
    StubRemoteProvider remote{std::byte{0x50}, std::byte{0x02}};
    std::shared_ptr<StubDataStream> stream = std::make_shared<StubDataStream>();
};

class StandardQelCommandTest : public ::testing::Test {
protected:
    void Bind() { rig.Bind(); }
    void StampFeature() { rig.StampFeature(); }
    void ReplyAfter(std::chrono::milliseconds delay) { rig.ReplyAfter(delay); }

    CommandRig rig;
    // References into rig, which therefore has to be declared first. They let the tests name the
    // parts directly.
    std::shared_ptr<StandardQelCommand>& command = rig.command;
    DeviceFeature& feature = rig.feature;
    StubRemoteProvider& remote = rig.remote;
    std::shared_ptr<StubDataStream>& stream = rig.stream;
};

TEST_F(StandardQelCommandTest, SendsHostPacketsToTheRemoteAddress) {
    struct Case {
        std::string name;
        std::function<ResultCode(StandardQelCommand&)> send;
        Packet expected;
    };
    // The first two bytes are the identifier, low byte first. Header-only packets then carry two
    // parameter bytes, and the one-byte form puts the channel 0x02 in the first of them. Data
    // packets carry a length there instead and set 0x80 in the destination: 0x50 | 0x80 = 0xD0.
    // The channel word counts towards the length, so four payload bytes give 2 + 4 = 6 with it and
    // 4 without, and an empty payload still gives 2.
    const std::vector<Case> cases = {
        {"header-only",
         [](StandardQelCommand& c) { return c.SendHeaderMessage(0x0443, std::byte{0x01}, std::byte{0x00}); },
         PacketOf({0x43, 0x04, 0x01, 0x00, 0x50, 0x01})},
        {"header-only to the channel",
         [](StandardQelCommand& c) { return c.SendHeaderMessage(0x0443, std::byte{0x07}); },
         PacketOf({0x43, 0x04, 0x02, 0x07, 0x50, 0x01})},
        {"data with channel word",
         [](StandardQelCommand& c) { return c.SendExtendedMessage(0x0446, Payload.data(), 4, true); },
         PacketOf({0x46, 0x04, 0x06, 0x00, 0xD0, 0x01, 0x02, 0x00, 0xA1, 0xA2, 0xA3, 0xA4})},
        {"data without channel word",
         [](StandardQelCommand& c) { return c.SendExtendedMessage(0x0446, Payload.data(), 4, false); },
         PacketOf({0x46, 0x04, 0x04, 0x00, 0xD0, 0x01, 0xA1, 0xA2, 0xA3, 0xA4})},
        {"data without payload", [](StandardQelCommand& c) { return c.SendExtendedMessage(0x0446, nullptr, 0, true); },
         PacketOf({0x46, 0x04, 0x02, 0x00, 0xD0, 0x01, 0x02, 0x00})},
    };
    Bind();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The cases share one stream, so the check is on the growth of the count rather than on
        // its value.
        const std::size_t before = stream->GetWriteCount();
        EXPECT_EQ(testCase.send(*command), ResultCode::Success);
        ASSERT_EQ(stream->GetWriteCount(), before + 1);
        EXPECT_EQ(stream->GetWrittenPackets().back(), testCase.expected);
    }
}

TEST_F(StandardQelCommandTest, HeaderToTheChannelCarriesZeroWithoutAChannel) {
    // A missing channel is no error for this form: the send succeeds with 0x00 in the channel's
    // place. A data packet that needs a channel word fails instead, as the failure table further
    // down shows.
    remote.SetChannel(std::nullopt);
    Bind();
    EXPECT_EQ(command->SendHeaderMessage(0x0443, std::byte{0x05}), ResultCode::Success);
    EXPECT_EQ(stream->GetWrittenPackets().at(0), PacketOf({0x43, 0x04, 0x00, 0x05, 0x50, 0x01}));
}

TEST_F(StandardQelCommandTest, DataWithoutChannelWordNeedsNoChannel) {
    remote.SetChannel(std::nullopt);
    Bind();
    EXPECT_EQ(command->SendExtendedMessage(0x0446, Payload.data(), 4, false), ResultCode::Success);
    EXPECT_EQ(stream->GetWriteCount(), 1u);
}

TEST_F(StandardQelCommandTest, LargestPayloadsFitTheDataLength) {
    Bind();
    // The length field has 16 bits, so 0xFFFF is its limit. The channel word takes two bytes of
    // that, which leaves 0xFFFD for the payload: 0xFFFD + 2 = 0xFFFF. Both packets therefore have
    // the same size, 6 header bytes plus 65535.
    const Packet big(0xFFFF, std::byte{0x5A});
    EXPECT_EQ(command->SendExtendedMessage(0x0446, big.data(), 0xFFFF, false), ResultCode::Success);
    EXPECT_EQ(command->SendExtendedMessage(0x0446, big.data(), 0xFFFD, true), ResultCode::Success);
    const auto written = stream->GetWrittenPackets();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].size(), 6u + 0xFFFF);
    EXPECT_EQ(written[1].size(), 6u + 0xFFFF);
    // The length bytes of the packet with the channel word: the two added bytes have not wrapped
    // the field round to a small number.
    EXPECT_EQ(written[1][2], std::byte{0xFF});
    EXPECT_EQ(written[1][3], std::byte{0xFF});
}

// Every failed send writes nothing, and the waiting forms return the failure
// instead of waiting (a wait would end in 4).
TEST(StandardQelCommandFailureTest, FailedSendsWriteNothingAndDoNotWait) {
    const Packet big(0xFFFF, std::byte{0});
    struct Case {
        std::string name;
        std::function<void(CommandRig&)> arrange;
        std::function<ResultCode(StandardQelCommand&, DeviceFeature&)> send;
        ResultCode expected;
    };
    // These senders cover the three waiting forms. Their 100 ms limit keeps a run short if a
    // failed send should wait after all.
    const auto header = [](StandardQelCommand& c, DeviceFeature& f) {
        return c.SendHeaderMessageAndWaitForResponse(0x0443, std::byte{1}, std::byte{0}, 100ms, f);
    };
    const auto headerToChannel = [](StandardQelCommand& c, DeviceFeature& f) {
        return c.SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, 100ms, f);
    };
    const auto data = [](StandardQelCommand& c, DeviceFeature& f) {
        return c.SendExtendedMessageAndWaitForResponse(0x0446, Payload.data(), 4, true, 100ms, f);
    };
    const auto bound = [](CommandRig& t) { t.Bind(); };
    const std::vector<Case> cases = {
        {"header before binding", [](CommandRig&) {}, header, ResultCode::NotInitialized},
        {"data before binding", [](CommandRig&) {}, data, ResultCode::NotInitialized},
        {"header without address",
         [](CommandRig& t) {
             t.remote.SetAddress(std::nullopt);
             t.Bind();
         },
         headerToChannel, ResultCode::Fail},
        {"data without address",
         [](CommandRig& t) {
             t.remote.SetAddress(std::nullopt);
             t.Bind();
         },
         data, ResultCode::Fail},
        {"channel word without channel",
         [](CommandRig& t) {
             t.remote.SetChannel(std::nullopt);
             t.Bind();
         },
         data, ResultCode::Fail},
        {"header write fails",
         [](CommandRig& t) {
             // The write count is expected to be 0 here as well, so the stub does not count a
             // write that it refuses.
             t.stream->SetWriteResult(ResultCode::TransportError);
             t.Bind();
         },
         header, ResultCode::TransportError},
        {"data write fails",
         [](CommandRig& t) {
             t.stream->SetWriteResult(ResultCode::TransportClosed);
             t.Bind();
         },
         data, ResultCode::TransportClosed},
        {"null data with a length", bound,
         [](StandardQelCommand& c, DeviceFeature& f) {
             // A null pointer is refused because the length is 3; with length 0 it is accepted, as
             // the packet table above shows.
             return c.SendExtendedMessageAndWaitForResponse(0x0446, nullptr, 3, false, 100ms, f);
         },
         ResultCode::InvalidArgument},
        {"data length overflow", bound,
         [&big](StandardQelCommand& c, DeviceFeature& f) {
             // One byte past the largest payload that fits with a channel word: 0xFFFE + 2 =
             // 0x10000, which 16 bits cannot hold.
             return c.SendExtendedMessageAndWaitForResponse(0x0446, big.data(), 0xFFFE, true, 100ms, f);
         },
         ResultCode::InvalidArgument},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new rig for each case, so that an address removed or a write result set by one case
        // does not reach the next.
        CommandRig fresh;
        testCase.arrange(fresh);
        EXPECT_EQ(testCase.send(*fresh.command, fresh.feature), testCase.expected);
        EXPECT_EQ(fresh.stream->GetWriteCount(), 0u);
    }
}

TEST_F(StandardQelCommandTest, NoWaitReturnsRightAfterTheSend) {
    Bind();
    // No responder is set, so Success can only mean that the send did not look for a reply.
    EXPECT_EQ(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, QelCommand::NoWait, feature),
              ResultCode::Success);
    EXPECT_EQ(stream->GetWriteCount(), 1u);
}

TEST_F(StandardQelCommandTest, PositiveWaitEndsInTimeoutOnceTheWholeWaitHasPassed) {
    Bind();
    // Taken before the send, so the measured time covers the write as well as the wait. With no
    // responder the feature stays unstamped and the wait has to run out.
    const auto start = Clock::now();
    EXPECT_EQ(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, 100ms, feature),
              ResultCode::Timeout);
    const auto elapsed = Clock::now() - start;
    EXPECT_GT(elapsed, 100ms);
    EXPECT_LT(elapsed, 1000ms);  // about 101 ms; generous for loaded machines
}

// Each reply arrives a millisecond after its request; the waits end as soon
// as the reply is stamped, far below one 50 ms polling period each.
TEST_F(StandardQelCommandTest, ReplyEndsTheWaitAsSoonAsItIsProcessed) {
    Bind();
    // The requests follow one another on the same feature, so each wait must also ignore the stamp
    // left by the reply before it.
    ReplyAfter(1ms);
    constexpr int RoundTrips = 20;
    const auto start = Clock::now();
    for (int i = 0; i < RoundTrips; ++i) {
        SCOPED_TRACE(i);
        switch (i % 3) {
        case 0:
            EXPECT_EQ(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{1}, std::byte{0}, 5000ms, feature),
                      ResultCode::Success);
            break;
        case 1:
            EXPECT_EQ(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, 5000ms, feature),
                      ResultCode::Success);
            break;
        default:
            EXPECT_EQ(
                command->SendExtendedMessageAndWaitForResponse(0x0446, Payload.data(), 4, true, 5000ms, feature),
                ResultCode::Success);
            break;
        }
    }
    // 20 round trips at 40 ms allow 800 ms, while waits that ended on a 50 ms polling step would
    // need about 20 * 50 = 1000 ms. The limit thus tells being woken by the stamp from finding it
    // by polling.
    EXPECT_LT(Clock::now() - start, RoundTrips * 40ms);
    EXPECT_EQ(stream->GetWriteCount(), static_cast<std::size_t>(RoundTrips));
}

TEST_F(StandardQelCommandTest, InfiniteWaitReturnsOnlyWhenAReplyIsProcessed) {
    Bind();
    Testing::Signal release;
    stream->SetResponder([&](const Packet&) {
        // Holds the reply back until the test releases it. The 10 s limit lets the responder
        // finish even if the release does not come.
        release.WaitFor(10s);
        StampFeature();
    });
    auto result = std::async(std::launch::async, [&] {
        return command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, QelCommand::InfiniteWait, feature);
    });
    // Still pending after 150 ms although the request has no reply yet; the stamp after the
    // release is what ends the wait.
    EXPECT_EQ(result.wait_for(150ms), std::future_status::timeout);
    release.Set();
    ASSERT_EQ(result.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(result.get(), ResultCode::Success);
}

// A status poll waits on its timer's thread: stopping the timer must not
// wait out the reply's limit.
TEST_F(StandardQelCommandTest, StoppingTheWorkerEndsAWaitMadeOnItsThread) {
    Bind();
    for (const std::chrono::milliseconds wait : {std::chrono::milliseconds(60'000), QelCommand::InfiniteWait}) {
        SCOPED_TRACE(wait.count());
        Testing::Signal sent;
        // Runs inside the write call, so sent tells the test that the request is out and the
        // worker has reached its wait or is about to.
        stream->SetInlineResponder([&](const Packet&) { sent.Set(); });  // and no reply
        // Starts as Fail, a value the check below does not accept, so Timeout must have come from
        // the send.
        std::atomic<ResultCode> result{ResultCode::Fail};
        Threading::WorkerThread worker;
        // The context is not handed to the command: the wait has to notice by itself that the
        // thread it runs on is being stopped.
        ASSERT_TRUE(worker.Start([&](Threading::WorkerContext& context) {
            context.NotifyWorkerEntered();
            result.store(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, wait, feature));
            context.NotifyWorkerExited();
        }));
        ASSERT_TRUE(sent.WaitFor(60s));
        const auto stopping = Clock::now();
        worker.Shutdown();
        // Far below the worker's 2000 ms stop limit.
        EXPECT_LT(Clock::now() - stopping, 1000ms);
        // A wait cut short by the stop reports the same code as one that ran out, even when the
        // wait was infinite.
        EXPECT_EQ(result.load(), ResultCode::Timeout);
    }
}

TEST_F(StandardQelCommandTest, WaitTooLongForTheClockStillEndsOnTheReply) {
    Bind();
    ReplyAfter(1ms);
    // Adding this wait to the current time would overflow a clock that counts in nanoseconds, and
    // a wrapped deadline could lie in the past and end the wait at once with Timeout.
    EXPECT_EQ(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, std::chrono::milliseconds::max(),
                                                           feature),
              ResultCode::Success);
}

TEST_F(StandardQelCommandTest, ReplyProcessedBeforeTheSendDoesNotEndTheWait) {
    Bind();
    // This stamp is older than the send, so it must not be taken for the reply to it. Without that
    // comparison the call would return Success at once.
    StampFeature();
    EXPECT_EQ(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, 100ms, feature),
              ResultCode::Timeout);
}

// The time is taken before the write, so a reply dispatched while the write
// call is still running (as the simulated stream delivers it) counts.
TEST_F(StandardQelCommandTest, ReplyProcessedDuringTheWriteCounts) {
    Bind();
    stream->SetInlineResponder([this](const Packet&) { StampFeature(); });
    EXPECT_EQ(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, 100ms, feature),
              ResultCode::Success);
    EXPECT_EQ(command->SendExtendedMessageAndWaitForResponse(0x0446, Payload.data(), 4, false, 100ms, feature),
              ResultCode::Success);
}

TEST_F(StandardQelCommandTest, OtherNegativeWaitsOnlyTakeAReplyThatIsAlreadyIn) {
    Bind();
    const auto start = Clock::now();
    // -2 ms is neither NoWait nor InfiniteWait. The feature is checked without waiting for a
    // stamp, so the result is Timeout here and Success below, where the reply is stamped during
    // the write.
    EXPECT_EQ(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, -2ms, feature), ResultCode::Timeout);
    EXPECT_LT(Clock::now() - start, 1000ms);
    stream->SetInlineResponder([this](const Packet&) { StampFeature(); });
    EXPECT_EQ(command->SendHeaderMessageAndWaitForResponse(0x0443, std::byte{0}, -2ms, feature), ResultCode::Success);
}

TEST_F(StandardQelCommandTest, CheckChannelNeedsEveryBitOfTheRemoteChannel) {
    Bind();
    // The remote channel is 0x02, and a packet matches if that bit is set, whatever other bits
    // are: 0x03 and 0x06 contain it, 0x01 and 0x04 do not.
    const std::vector<std::pair<int, bool>> idents = {
        {0x02, true}, {0x03, true}, {0x06, true}, {0x01, false}, {0x04, false}, {0x00, false}};
    for (const auto& [ident, expected] : idents) {
        SCOPED_TRACE(ident);
        EXPECT_EQ(command->CheckChannel(PacketOf({0x44, 0x04, ident, 0x00, 0x01, 0x50})), expected);
        // In a data packet, marked by 0x80 in the fifth byte (0x81), the channel is read from the
        // word after the six header bytes. The third byte is then the low half of the length, here
        // 0x04, and must not be taken for the channel.
        EXPECT_EQ(command->CheckChannel(PacketOf({0x46, 0x04, 0x04, 0x00, 0x81, 0x50, ident, 0x00, 0xAA, 0xBB})),
                  expected);
    }
}

TEST_F(StandardQelCommandTest, CheckChannelIsFalseWithoutARemoteChannel) {
    // 0xFF has the bit of whatever channel might be asked for, so a false result can only come
    // from the missing channel. The checks go through no binding, a null channel provider and a
    // provider without a channel.
    const Packet allChannels = PacketOf({0x44, 0x04, 0xFF, 0x00, 0x01, 0x50});
    EXPECT_FALSE(command->CheckChannel(allChannels));  // unbound
    command->InitializeComms(&remote, nullptr, stream);
    EXPECT_FALSE(command->CheckChannel(allChannels));
    remote.SetChannel(std::nullopt);
    Bind();
    EXPECT_FALSE(command->CheckChannel(allChannels));
}

TEST_F(StandardQelCommandTest, ProvidersAnswerThroughTheCommandOnceBound) {
    // A value that neither provider call would deliver, to show that a failed call leaves its
    // output argument untouched.
    std::byte value{0x7F};
    EXPECT_FALSE(command->IsInitialized());
    EXPECT_FALSE(command->GetRemoteAddress(value));
    EXPECT_FALSE(command->GetRemoteChannel(value));
    EXPECT_EQ(value, std::byte{0x7F});
    Bind();
    EXPECT_TRUE(command->IsInitialized());
    EXPECT_TRUE(command->GetRemoteAddress(value));
    EXPECT_EQ(value, std::byte{0x50});
    EXPECT_TRUE(command->GetRemoteChannel(value));
    EXPECT_EQ(value, std::byte{0x02});
}

TEST_F(StandardQelCommandTest, LastBindingWins) {
    Bind();
    StubRemoteProvider bay{std::byte{0x22}, std::byte{0x01}};
    auto other = std::make_shared<StubDataStream>();
    // Replaces the stream and both providers together: the packet below has the new address 0x22
    // and channel 0x01, and the first stream receives nothing.
    command->InitializeComms(&bay, &bay, other);
    EXPECT_EQ(command->SendHeaderMessage(0x0443, std::byte{0}), ResultCode::Success);
    EXPECT_EQ(stream->GetWriteCount(), 0u);
    ASSERT_EQ(other->GetWriteCount(), 1u);
    EXPECT_EQ(other->GetWrittenPackets().at(0), PacketOf({0x43, 0x04, 0x01, 0x00, 0x22, 0x01}));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Protocol::Qel
