/*
 * Tests the walk over the status blocks appended to a completion or stopped message. The walk
 * checks the packet's size, looks for the first block with the command's own channel, turns the
 * position back through an active calibration and hands the record to the status setter. Its
 * result tells whether such a block was handed over, not what the setter made of it. A malformed
 * size or a null setter is logged, while a packet without a block for the own channel is dropped
 * silently.
 */
#include "devices/features/motion/movecompletionwalk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/standardqelcommand.h"
#include "support/fakecalibration.h"
#include "support/fakestatussetter.h"
#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/stubremoteprovider.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Testing::Bytes;
using Testing::FakeCalibration;
using Testing::FakeStatusSetter;
using Testing::Hex;
using Testing::LogCapture;
using Testing::StubRemoteProvider;

// The walk puts the name it was built with into its log lines, so the expected texts below depend
// on these two strings.
constexpr char Completed[] = "HCMSG_MOT_MOVE_COMPLETED";
constexpr char Stopped[] = "HCMSG_MOT_MOVE_STOPPED";

// Blocks of a 12-byte store: channel word, position, then eight bytes that
// tell the blocks apart.
constexpr char Channel1BlockA[] = "01 00 10 00 00 00 A1 A2 A3 A4 A5 A6 A7 A8";
constexpr char Channel1BlockB[] = "01 00 20 00 00 00 B1 B2 B3 B4 B5 B6 B7 B8";
constexpr char Channel2Block[] = "02 00 30 00 00 00 C1 C2 C3 C4 C5 C6 C7 C8";
// Channel word 0x0101: its low byte alone would pass for channel 1.
constexpr char Channel257Block[] = "01 01 40 00 00 00 D1 D2 D3 D4 D5 D6 D7 D8";

// A completion header (data flag set, length that of the blocks) and blocks.
Bytes Packet(const std::vector<std::string>& blocks, std::uint16_t id = 0x0464) {
    // The id goes in with its low byte first. The two length bytes stay zero until the blocks have
    // been added and their total is known.
    Bytes packet = {std::byte(id & 0xFF), std::byte(id >> 8), std::byte{0}, std::byte{0}, std::byte{0x81},
                    std::byte{0x50}};
    for (const std::string& block : blocks) {
        const Bytes bytes = Hex(block);
        packet.insert(packet.end(), bytes.begin(), bytes.end());
    }
    // Only the low byte of the length is filled in, so the blocks must total less than 256 bytes.
    // Two 14-byte blocks give 28 = 0x1C.
    packet[2] = std::byte((packet.size() - 6) & 0xFF);
    return packet;
}

// The record of a block: everything after its channel word.
Bytes RecordOf(const std::string& block) {
    const Bytes bytes = Hex(block);
    // Skips the two bytes of the channel word, so a 14-byte block leaves the 12-byte record that
    // the store should receive.
    return Bytes(bytes.begin() + 2, bytes.end());
}

// The command learns its own channel, 1, from the stub provider, and the walk compares the blocks
// with that channel. Tests that need another record size or channel build their own store or
// command.
class MoveCompletionWalkTest : public ::testing::Test {
protected:
    MoveCompletionWalkTest() { command_.InitializeComms(&provider_, &provider_, nullptr); }

    // Runs a walk with the fixture's store and returns whether it accepted.
    bool Walk(const Bytes& packet, const char* name = Completed, ICalibrationDeviceFeature* calibration = nullptr) {
        const MoveCompletionWalk walk(name, &store_, calibration);
        return walk.Process(packet, &command_, log_);
    }

    StubRemoteProvider provider_{std::byte{0x50}, std::byte{0x01}};
    Protocol::Qel::StandardQelCommand command_;
    // A record size of 12 makes the walk expect blocks of 14 bytes, the channel word included.
    FakeStatusSetter store_{12};
    LogCapture log_;
};

// An empty handedOver also stands for a refusal: the loop derives from it both the expected result
// and whether the store is called at all. An empty logged text means that no line may appear.
struct SizeCase {
    const char* name;
    const char* message;
    Bytes packet;
    std::string logged;     // the one Error line expected, or empty
    Bytes handedOver;       // the record expected at the store, or empty
};

TEST_F(MoveCompletionWalkTest, AcceptsTheOwnChannelsBlockOfWholeBlockPacketsAndLogsEveryMalformedSize) {
    const Bytes channel1A = RecordOf(Channel1BlockA);
    // The sizes follow from the 6-byte header and 14-byte blocks: a block and a byte make 21, and
    // a block less one byte makes 19. In the hex text 13 bytes take 13 * 2 digits and 12 spaces,
    // hence the 38 characters. The last row has a valid size, so it is refused without a log line.
    const std::vector<SizeCase> cases = {
        {"header only", Completed, Packet({}),
         "Received HCMSG_MOT_MOVE_COMPLETED packet with unexpected size (6 bytes, expected at least 6). The packet "
         "was ignored.",
         {}},
        {"shorter than a header", Completed, Hex("64 04 00"),
         "Received HCMSG_MOT_MOVE_COMPLETED packet with unexpected size (3 bytes, expected at least 6). The packet "
         "was ignored.",
         {}},
        {"one block and a byte", Completed, Packet({Channel1BlockA, "00"}),
         "Received HCMSG_MOT_MOVE_COMPLETED packet with unexpected size (21 bytes, expected 6 with any number of "
         "14-byte status updates appended). The packet was ignored.",
         {}},
        {"one block short of a byte", Completed, Packet({std::string(Channel1BlockA).substr(0, 38)}),
         "Received HCMSG_MOT_MOVE_COMPLETED packet with unexpected size (19 bytes, expected 6 with any number of "
         "14-byte status updates appended). The packet was ignored.",
         {}},
        {"stopped, one byte of data", Stopped, Packet({"01"}, 0x0466),
         "Received HCMSG_MOT_MOVE_STOPPED packet with unexpected size (7 bytes, expected 6 with any number of "
         "14-byte status updates appended). The packet was ignored.",
         {}},
        {"stopped, header only", Stopped, Packet({}, 0x0466),
         "Received HCMSG_MOT_MOVE_STOPPED packet with unexpected size (6 bytes, expected at least 6). The packet was "
         "ignored.",
         {}},
        {"own block only, ending at the packet's end", Completed, Packet({Channel1BlockA}), "", channel1A},
        {"own block second of two", Completed, Packet({Channel2Block, Channel1BlockA}), "", channel1A},
        {"two own blocks: the first counts", Completed, Packet({Channel1BlockA, Channel1BlockB}), "", channel1A},
        {"stopped, own block", Stopped, Packet({Channel1BlockA}, 0x0466), "", channel1A},
        {"no own block", Completed, Packet({Channel2Block, Channel257Block}), "", {}},
    };
    for (const SizeCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case gets a fresh store and log, so the counts below belong to that case alone.
        FakeStatusSetter store(12);
        LogCapture log;
        const MoveCompletionWalk walk(testCase.message, &store, nullptr);

        const bool accepted = walk.Process(testCase.packet, &command_, log);

        EXPECT_EQ(accepted, !testCase.handedOver.empty());
        if (testCase.handedOver.empty()) {
            EXPECT_TRUE(store.Calls().empty());
        } else {
            // One call at most: the walk stops at the first block of its own channel, as the row
            // with blocks A and B shows.
            ASSERT_EQ(store.Calls().size(), 1U);
            EXPECT_EQ(Testing::ToHex(store.Calls()[0]), Testing::ToHex(testCase.handedOver));
        }
        const auto entries = log.Entries();
        if (testCase.logged.empty()) {
            EXPECT_TRUE(entries.empty());
        } else {
            ASSERT_EQ(entries.size(), 1U);
            EXPECT_EQ(entries[0].text, testCase.logged);
            EXPECT_EQ(entries[0].level, Logging::LogLevel::Error);
            EXPECT_EQ(entries[0].category, Logging::LogCategory::Internal);
        }
    }
}

// With a 16-byte record a block has 18 bytes, so the 14-byte block that suited the other store is
// now a malformed packet of 20 bytes.
TEST_F(MoveCompletionWalkTest, BlockSizeFollowsTheStoresRecordSize) {
    FakeStatusSetter store(16);
    const MoveCompletionWalk walk(Completed, &store, nullptr);
    const std::string block = "01 00 05 00 00 00 11 12 13 14 15 16 17 18 19 1A 1B 1C";

    EXPECT_FALSE(walk.Process(Packet({Channel1BlockA}), &command_, log_));
    EXPECT_EQ(log_.Texts(),
              std::vector<std::string>{"Received HCMSG_MOT_MOVE_COMPLETED packet with unexpected size (20 bytes, "
                                       "expected 6 with any number of 18-byte status updates appended). The packet "
                                       "was ignored."});
    // Two blocks of 18 bytes. The first is for channel 3, so the walk must step over exactly 18
    // bytes to find its own.
    EXPECT_TRUE(walk.Process(Packet({"03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", block}),
                             &command_, log_));
    ASSERT_EQ(store.Calls().size(), 1U);
    EXPECT_EQ(store.Calls()[0], RecordOf(block));
}

// The packets are well formed and for the right channel; only the setter is missing. Each walk
// logs one line that carries its own message name.
TEST_F(MoveCompletionWalkTest, WithoutAStatusSetterLogsAndIgnoresThePacket) {
    const MoveCompletionWalk completed(Completed, nullptr, nullptr);
    const MoveCompletionWalk stopped(Stopped, nullptr, nullptr);

    EXPECT_FALSE(completed.Process(Packet({Channel1BlockA}), &command_, log_));
    EXPECT_FALSE(stopped.Process(Packet({Channel1BlockA}, 0x0466), &command_, log_));

    EXPECT_EQ(log_.Texts(), (std::vector<std::string>{
                                "No status setter is available. HCMSG_MOT_MOVE_COMPLETED packet ignored.",
                                "No status setter is available. HCMSG_MOT_MOVE_STOPPED packet ignored."}));
}

// A command without a channel and a null command are treated alike: there is no channel to compare
// with, so the result is false and nothing is logged.
TEST_F(MoveCompletionWalkTest, WithoutAnOwnChannelIgnoresThePacketSilently) {
    StubRemoteProvider noChannel(std::byte{0x50}, std::nullopt);
    Protocol::Qel::StandardQelCommand unchannelled;
    unchannelled.InitializeComms(&noChannel, &noChannel, nullptr);
    const MoveCompletionWalk walk(Completed, &store_, nullptr);

    EXPECT_FALSE(walk.Process(Packet({Channel1BlockA}), &unchannelled, log_));
    EXPECT_FALSE(walk.Process(Packet({Channel1BlockA}), nullptr, log_));

    EXPECT_TRUE(store_.Calls().empty());
    EXPECT_TRUE(log_.Texts().empty());
}

// The setter reports an error, yet the walk returns true, because the result only says that a
// block of the own channel was found and handed over.
TEST_F(MoveCompletionWalkTest, AcceptsTheBlockWhateverTheStoreMakesOfIt) {
    store_.SetResult(ResultCode::InternalError);

    EXPECT_TRUE(Walk(Packet({Channel1BlockA})));

    ASSERT_EQ(store_.Calls().size(), 1U);
    EXPECT_EQ(store_.Calls()[0].size(), 12U);
}

TEST_F(MoveCompletionWalkTest, AnActiveCalibrationTurnsTheReportedPositionBackBeforeTheStoreSeesIt) {
    // Controller position 0x00001010 = 4112; the calibration adds 1000.
    const std::string block = "01 00 10 10 00 00 A1 A2 A3 A4 A5 A6 A7 A8";
    FakeCalibration calibration(1000);

    EXPECT_TRUE(Walk(Packet({block}), Completed, &calibration));
    calibration.SetActive(false);
    EXPECT_TRUE(Walk(Packet({block}), Completed, &calibration));
    // The calibration must be active again for its failure to matter; left inactive, this would
    // only repeat the second walk.
    calibration.SetActive(true);
    calibration.SetFailure(ResultCode::NotInitialized);
    EXPECT_TRUE(Walk(Packet({block}), Completed, &calibration));

    const auto calls = store_.Calls();
    ASSERT_EQ(calls.size(), 3U);
    // 4112 - 1000 = 3112 = 0x0C28; the rest of the record is untouched.
    EXPECT_EQ(Testing::ToHex(calls[0]), "28 0C 00 00 A1 A2 A3 A4 A5 A6 A7 A8");
    // Inactive, or unable to convert: the position as reported.
    EXPECT_EQ(calls[1], RecordOf(block));
    EXPECT_EQ(calls[2], RecordOf(block));
}

// A position takes four bytes and this record has two, so there is nothing to convert even with a
// calibration present. The block is 2 + 2 = 4 bytes long and its record goes to the store as it
// came.
TEST_F(MoveCompletionWalkTest, ARecordTooSmallForAPositionIsHandedOverUnconverted) {
    FakeStatusSetter store(2);
    FakeCalibration calibration(1000);
    const MoveCompletionWalk walk(Completed, &store, &calibration);

    EXPECT_TRUE(walk.Process(Packet({"01 00 AA BB"}), &command_, log_));

    ASSERT_EQ(store.Calls().size(), 1U);
    EXPECT_EQ(Testing::ToHex(store.Calls()[0]), "AA BB");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
