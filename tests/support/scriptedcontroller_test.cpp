/*
 * Drives a ScriptedController through a simulated stream and checks which requests it takes, what
 * it answers, on which thread and in what order, and what it records. A test scripts steps for
 * address 0x50, then writes as the host with Send; the answers come back through the same stream
 * to the fixture's recorder, so both ends can be compared. Replies are there once Send returns,
 * while pushes come from another thread and have to be waited for. The last test covers the hex
 * helpers on their own.
 */
#include "support/scriptedcontroller.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "support/logcapture.h"
#include "support/packetrecorder.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace Corvelin::MotionControl::Testing {
namespace {

using namespace std::chrono_literals;
using Transport::DataStreams::SimulatedDataStream;

class ScriptedControllerTest : public ::testing::Test {
protected:
    ScriptedControllerTest() { stream_->RegisterPacketReceiver(&host_); }
    // host_ is declared last and so destroyed first, while stream_ still exists; unregistering
    // here keeps the stream from holding a pointer to a dead receiver.
    ~ScriptedControllerTest() override { stream_->UnregisterPacketReceiver(&host_); }

    ResultCode Send(std::string_view hex) {
        const Bytes bytes = Hex(hex);
        return stream_->WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
    }

    std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
    // Built from log_, so log_ has to stay declared above it.
    std::shared_ptr<SimulatedDataStream> stream_ = std::make_shared<SimulatedDataStream>(
        Transport::PacketFilters::PacketFilterType::HostController,
        std::make_shared<Transport::PacketFilters::PacketFilterFactory>(log_),
        Utilities::NamedValues{{"", "42"}, {"type", "simulated"}}, log_);
    PacketRecorder host_;
};

TEST_F(ScriptedControllerTest, AnswersExpectedRequestOnTheWritersThreadBeforeWriteReturns) {
    ScriptedController controller(stream_, 0x50);
    controller.Expect("43 04 01 00 50 01").Reply("44 04 01 00 01 50");

    EXPECT_EQ(Send("43 04 01 00 50 01"), ResultCode::Success);

    EXPECT_THAT(host_.Packets(), ::testing::ElementsAre(Hex("44 04 01 00 01 50")));
    // An equal thread id shows that the reply was delivered inside the WriteBytes call, which is
    // why the checks here need no wait.
    EXPECT_THAT(host_.Threads(), ::testing::ElementsAre(std::this_thread::get_id()));
    EXPECT_THAT(controller.Requests(), ::testing::ElementsAre(Hex("43 04 01 00 50 01")));
    EXPECT_THAT(controller.Written(), ::testing::ElementsAre(Hex("44 04 01 00 01 50")));
    EXPECT_TRUE(controller.AllExpectationsMet()) << controller.Describe();
    EXPECT_THAT(log_->Texts(), ::testing::ElementsAre("[?, SIMULATION] TX (6 bytes) [43 04 01 00 50 01]",
                                                      "[?, SIMULATION] RX (6 bytes) [44 04 01 00 01 50]"));
}

TEST_F(ScriptedControllerTest, RecordsUnexpectedAndOutOfOrderRequestsWithoutAnswering) {
    ScriptedController controller(stream_, 0x50);
    controller.Expect("05 00 00 00 50 01").Reply("06 00 00 00 01 50");
    controller.Expect("43 04 01 00 50 01").Reply("44 04 01 00 01 50");

    // Arrives while the 05 step is still next, so it is recorded as unexpected and uses up no
    // step; the same bytes are answered two sends later, once the 05 step is done.
    EXPECT_EQ(Send("43 04 01 00 50 01"), ResultCode::Success);
    EXPECT_FALSE(controller.AllExpectationsMet());
    EXPECT_EQ(Send("05 00 00 00 50 01"), ResultCode::Success);
    EXPECT_EQ(Send("43 04 01 00 50 01"), ResultCode::Success);
    EXPECT_EQ(Send("12 04 01 00 50 01"), ResultCode::Success);

    EXPECT_EQ(host_.Count(), 2u);
    // Each text names the one step that was next at that moment, not all that were pending. The
    // first request met the 05 step; the 12 request came after both steps were used, hence
    // "nothing".
    EXPECT_THAT(controller.Unexpected(),
                ::testing::ElementsAre("unexpected request [43 04 01 00 50 01], expected [05 00 00 00 50 01]",
                                       "unexpected request [12 04 01 00 50 01], expected nothing"));
    EXPECT_FALSE(controller.AllExpectationsMet());
    EXPECT_EQ(controller.Requests().size(), 4u);
}

TEST_F(ScriptedControllerTest, DescribesWhatIsStillExpected) {
    ScriptedController controller(stream_, 0x50);
    controller.Expect("43 04 ?? 00 50 01");
    EXPECT_EQ(controller.Describe(), "still expected [43 04 ?? 00 50 01]\n");
    EXPECT_FALSE(controller.WaitForExpectations(10ms));
    EXPECT_EQ(Send("43 04 02 00 50 01"), ResultCode::Success);
    // The 60s here and in the other tests is only an upper bound, as the wait ends once its
    // condition holds. The 10ms wait above is meant to run out.
    EXPECT_TRUE(controller.WaitForExpectations(60s));
    EXPECT_EQ(controller.Describe(), "all expectations met");
}

TEST_F(ScriptedControllerTest, AllowAnswersAnyNumberOfMatchingRequestsAfterTheNextExpectation) {
    ScriptedController controller(stream_, 0x50);
    // Added before the Expect step, and its pattern fits the 43 request too, yet the first 43 gets
    // the 44 reply. The four sends give AA, 44, AA and nothing: the second 43 falls through to
    // this step once the expectation is used.
    controller.Allow("?? 04 01 00 50 01").Reply("AA 04 01 00 01 50");
    controller.Expect("43 04 01 00 50 01").Reply("44 04 01 00 01 50");

    EXPECT_EQ(Send("12 04 01 00 50 01"), ResultCode::Success);
    EXPECT_EQ(Send("43 04 01 00 50 01"), ResultCode::Success);
    EXPECT_EQ(Send("43 04 01 00 50 01"), ResultCode::Success);
    EXPECT_EQ(Send("43 04 01 00 50 01 00"), ResultCode::Success);  // a pattern matches its own length only

    EXPECT_THAT(host_.Packets(), ::testing::ElementsAre(Hex("AA 04 01 00 01 50"), Hex("44 04 01 00 01 50"),
                                                        Hex("AA 04 01 00 01 50")));
    EXPECT_EQ(controller.Unexpected().size(), 1u);
}

TEST_F(ScriptedControllerTest, ReplyWithBuildsTheAnswerFromTheRequest) {
    ScriptedController controller(stream_, 0x50);
    controller.Allow("43 04 ?? 00 50 01").ReplyWith([](const Bytes& request) {
        return Bytes{std::byte{0x44}, std::byte{0x04}, request[2], std::byte{0x00}, std::byte{0x01}, std::byte{0x50}};
    });
    EXPECT_EQ(Send("43 04 04 00 50 01"), ResultCode::Success);
    EXPECT_THAT(host_.Packets(), ::testing::ElementsAre(Hex("44 04 04 00 01 50")));
}

TEST_F(ScriptedControllerTest, PushesComeFromTheTimerThreadAfterTheirDelayInDueOrder) {
    ScriptedController controller(stream_, 0x50);
    controller.Expect("53 04 01 00 50 01")
        .Reply("54 04 01 00 01 50")
        .Push("64 04 00 00 01 50", 60ms)
        .Push("63 04 00 00 01 50", 20ms);
    // Taken before the request goes out, so the measured span can't come out shorter than the
    // longer delay. Only this lower bound is asserted; a busy machine may deliver later.
    const auto sent = std::chrono::steady_clock::now();
    EXPECT_EQ(Send("53 04 01 00 50 01"), ResultCode::Success);

    ASSERT_TRUE(host_.WaitForCount(3, 60s));
    const auto arrived = std::chrono::steady_clock::now();
    EXPECT_GE(arrived - sent, 60ms);
    EXPECT_THAT(host_.Packets(), ::testing::ElementsAre(Hex("54 04 01 00 01 50"), Hex("63 04 00 00 01 50"),
                                                        Hex("64 04 00 00 01 50")));
    const auto threads = host_.Threads();
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_NE(threads[1], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[2]);
    EXPECT_TRUE(controller.WaitForWritten(3, 60s));
}

TEST_F(ScriptedControllerTest, UnsolicitedPushNeedsNoRequest) {
    ScriptedController controller(stream_, 0x50);
    controller.Push("81 04 0E 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // Even with the default delay of zero the push goes through the timer thread, so its arrival
    // has to be waited for.
    ASSERT_TRUE(host_.WaitForCount(1, 60s));
    EXPECT_EQ(host_.Packets()[0].size(), 20u);
    EXPECT_TRUE(controller.Requests().empty());
    EXPECT_TRUE(controller.AllExpectationsMet());
}

TEST_F(ScriptedControllerTest, GoingAwayRemovesItFromTheStreamAndDropsPendingPushes) {
    {
        ScriptedController controller(stream_, 0x50);
        controller.Allow("43 04 01 00 50 01").Reply("44 04 01 00 01 50");
        // Far longer than the test should take: the destructor has to drop this push, not wait for
        // it. The zero count below covers both this push and the Allow step's reply.
        controller.Push("63 04 00 00 01 50", 10s);
    }
    // A write to the old address reaches nothing (under the sanitizers a
    // dangling registration would be caught here).
    EXPECT_EQ(Send("43 04 01 00 50 01"), ResultCode::Success);
    EXPECT_EQ(host_.Count(), 0u);

    ScriptedController next(stream_, 0x50);
    // The second call must do nothing, and so must the one the destructor makes at the end of the
    // test.
    next.Unregister();
    next.Unregister();
    EXPECT_EQ(Send("43 04 01 00 50 01"), ResultCode::Success);
    EXPECT_EQ(next.Requests().size(), 0u);
}

TEST_F(ScriptedControllerTest, WaitsForRequestsWrittenOnAnotherThread) {
    ScriptedController controller(stream_, 0x50);
    controller.Allow("43 04 01 00 50 01").Reply("44 04 01 00 01 50");
    std::thread device([&] {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Send("43 04 01 00 50 01"), ResultCode::Success);
        }
    });
    // Checked with EXPECT, not ASSERT: an early return would destroy a joinable thread, which ends
    // the process. The join also has to come before the controller goes out of scope.
    EXPECT_TRUE(controller.WaitForRequests(3, 60s));
    // Handled means answered: the replies are already delivered.
    EXPECT_EQ(host_.Count(), 3u);
    device.join();
}

TEST_F(ScriptedControllerTest, WaitsForAMatchingRequestAsOftenAsAsked) {
    ScriptedController controller(stream_, 0x50);
    // A step without a reply still takes its request, so nothing is written and nothing counts as
    // unexpected.
    controller.Allow("02 00 00 00 50 01");
    controller.Allow("43 04 ?? 00 50 01");
    std::thread device([&] {
        EXPECT_EQ(Send("43 04 01 00 50 01"), ResultCode::Success);
        EXPECT_EQ(Send("02 00 00 00 50 01"), ResultCode::Success);
        EXPECT_EQ(Send("43 04 02 00 50 01"), ResultCode::Success);
    });
    EXPECT_TRUE(controller.WaitForRequest("43 04 ?? 00 50 01", 60s, 2));
    // Looks through all requests received so far, so it succeeds although this one arrived before
    // the second 43 request that the previous wait needed.
    EXPECT_TRUE(controller.WaitForRequest("02 00 00 00 50 01", 60s));
    device.join();
    // Neither a third nor a request that never came.
    EXPECT_FALSE(controller.WaitForRequest("43 04 ?? 00 50 01", 0ms, 3));
    EXPECT_FALSE(controller.WaitForRequest("02 00 00 00 50 02", 0ms));
}

TEST(HexBytesTest, ParsesAndFormats) {
    EXPECT_EQ(Hex("0a ff,10\n"), (Bytes{std::byte{0x0A}, std::byte{0xFF}, std::byte{0x10}}));
    EXPECT_EQ(Hex("0AFF"), Hex("0A FF"));
    EXPECT_EQ(ToHex(Hex("0a ff")), "0A FF");
    EXPECT_NONFATAL_FAILURE(Hex("0A F"), "Not a hexadecimal byte text");
    EXPECT_NONFATAL_FAILURE(Hex("0A ??"), "Not a hexadecimal byte text");
    std::vector<std::optional<std::byte>> pattern;
    EXPECT_TRUE(ParseHexPattern("0A ??", pattern));
    EXPECT_THAT(pattern, ::testing::ElementsAre(std::optional<std::byte>{std::byte{0x0A}}, std::nullopt));
    EXPECT_FALSE(ParseHexPattern("0G", pattern));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Testing
