/*
 * Exercises the simulated Orbisense controller with raw packets and with direct calls on its
 * store. Packets and setters change the stored records and the status at once, while readings,
 * range and circle positions are recomputed when the signal source steps. A second tick source
 * drives the engines that push status and scan rows to the host. Keeping the two apart lets a test
 * move the signals without running an engine, and the other way round. Checks on starting values
 * must therefore come before the first signal step.
 */
#include "simulation/devices/simulatednesbia.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* NesbiADescription = R"({"PartNumber": "NESBIA", "SerialNumber": 57000001})";

// Strips the six-byte header and copies the payload into a status record. The function returns a
// value, so it cannot use a fatal assertion; a wrong size is recorded as a failure and the record
// starts out zeroed.
ZORV_PZ_OrbisenseStatus NesbiAStatusFrom(const std::string& reply) {
    const Testing::Bytes bytes = Testing::Hex(reply);
    ZORV_PZ_OrbisenseStatus status{};
    EXPECT_EQ(bytes.size(), 6u + sizeof(status));
    std::memcpy(&status, bytes.data() + 6, std::min(sizeof(status), bytes.size() - 6));
    return status;
}

// The controller on a test stream, its engines on one manual source and its
// signals on another.
class SimulatedNesbiATest : public ::testing::Test {
protected:
    // The third context member routes the signals to their own source; the first drives the
    // engines.
    void SetUp() override {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log, signals_});
        std::string refusal;
        device_ = factory.CreateSimulation(0, NesbiADescription, refusal);
        ASSERT_NE(device_, nullptr) << refusal;
        device_->SetDataStream(bed_.stream);
    }

    // The reference cast throws std::bad_cast if the factory returned another class.
    ISimulatedNesbiAStateStore& Store() { return dynamic_cast<SimulatedNesbiA&>(*device_).Store(); }
    ZORV_PZ_OrbisenseStatus Status() { return Store().GetOrbisenseStatus(); }
    std::vector<std::string> Write(const char* packet) { return bed_.Write(packet); }
    // One signal step (150 ms of simulated time) at a time.
    void Steps(int count) {
        // At 150 ms a step, 200 steps make a 30 s cycle and 40 steps make 6 s.
        for (int i = 0; i < count; ++i) {
            signals_->Tick();
        }
    }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::shared_ptr<SimulatedManualTickSource> signals_ = std::make_shared<SimulatedManualTickSource>();
    // Declared last, so it is destroyed before both tick sources and the stream.
    std::shared_ptr<ISimulatedQelDevice> device_;
};

TEST_F(SimulatedNesbiATest, ReportsItsIdentityOnceAndStartsFromTheFirmwareValues) {
    // The third byte, 03, is where a channel ident goes. The head ignores it and answers once,
    // whereas the axes read it as a bit mask.
    const auto replies = Write("05 00 03 00 50 01");
    ASSERT_THAT(replies, SizeIs(1)) << "the head answers, whatever the channel bits";
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    ASSERT_EQ(reply.size(), 6u + 84u);
    ZORV_HardwareInfo info{};
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 57000001u);
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("NESBIA\0\0", 8));
    // Low byte first, 15 00 is 0x15 or 21, and 00 00 02 00 read from the high end is 2.0.0.
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 12, 6), "15 00 00 00 02 00");  // type 21, firmware 2.0.0
    // The text is exactly 16 characters, so this compares the start of the notes field and leaves
    // whatever follows unchecked.
    EXPECT_EQ(std::string(info.notes, 16), "Tessel Orbisense");
    EXPECT_EQ(std::uint16_t{info.hardwareVersion}, 1u);
    EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 2u);
    const SimulatedDeviceInfo entry = device_->GetDeviceInfo();
    EXPECT_EQ(+entry.deviceType, 27u);
    EXPECT_EQ(entry.partNumber, "NESBIA");
    EXPECT_EQ(entry.description, "Tessel Orbisense");
    // The two channels are axes inside this one device and not child devices of their own.
    EXPECT_TRUE(device_->GetLogicalChildren().empty());

    // Before the first signal step.
    const auto status = Write("64 06 00 00 50 01");
    ASSERT_THAT(status, SizeIs(1));
    // Six header bytes in hex take 12 digits and 5 spaces, hence 17 characters. The length 1A 00
    // is 26, the size of the status record.
    EXPECT_EQ(status[0].substr(0, 17), "65 06 1A 00 81 50");
    const ZORV_PZ_OrbisenseStatus initial = NesbiAStatusFrom(status[0]);
    EXPECT_FLOAT_EQ(+initial.absoluteReading, 2.7e-11F);
    EXPECT_EQ(+initial.relativeReading, 500u);
    EXPECT_EQ(+initial.range, 3u);
    EXPECT_EQ(+initial.statusBits, 0x35u);
    EXPECT_EQ(+initial.circleDiameter, 8364u);
    EXPECT_THAT(Write("04 06 00 00 50 01"), ElementsAre("05 06 04 01 01 50"));
    // The first field of this reply, 35 00 00 00, is the same status word 0x35 that the full
    // status reports.
    EXPECT_THAT(Write("3E 06 00 00 50 01"), ElementsAre("3F 06 0A 00 81 50 35 00 00 00 00 00 00 00 00 00"));
    EXPECT_THAT(Write("3C 06 00 00 50 01"), ElementsAre("3D 06 03 00 01 50"));
    // AC 20 is 0x20AC or 8364, the circle diameter the status reported above, and 50 00 is 80.
    EXPECT_THAT(Write("19 06 00 00 50 01"), ElementsAre("20 06 0C 00 81 50 01 00 AC 20 50 00 00 00 00 00 01 00"));
}

TEST_F(SimulatedNesbiATest, AnAxisAnswersTheMessagesItsChannelIdentNames) {
    EXPECT_THAT(Write("41 06 01 00 50 01"), ElementsAre("42 06 01 01 01 50"));
    EXPECT_THAT(Write("41 06 02 00 50 01"), ElementsAre("42 06 02 01 01 50"));
    // The ident is a bit mask: 1 is the first axis, 2 the second, and 3 gets one reply from each
    // in axis order. With 0 neither bit is set, so nobody answers.
    EXPECT_THAT(Write("41 06 03 00 50 01"), ElementsAre("42 06 01 01 01 50", "42 06 02 01 01 50"));
    EXPECT_THAT(Write("41 06 00 00 50 01"), IsEmpty());
    // Closed loop on axis 1 only, answered at once with the new mode.
    EXPECT_THAT(Write("40 06 01 02 50 01"), ElementsAre("42 06 01 02 01 50"));
    // Asking both axes again shows that the write to axis 1 left axis 2 in mode 1.
    EXPECT_THAT(Write("41 06 03 00 50 01"), ElementsAre("42 06 01 02 01 50", "42 06 02 01 01 50"));
    EXPECT_THAT(Write("56 06 02 00 50 01"), ElementsAre("57 06 06 00 81 50 02 00 64 00 64 00"));
    // Tracking mode 3 carries bits 1 and 2 in its ident: the axes ignore it.
    EXPECT_THAT(Write("03 06 03 00 50 01"), IsEmpty());
}

// The responders' replies, composed field by field where the record has
// reserved bytes or a wire layout of its own.
TEST_F(SimulatedNesbiATest, RespondersStoreAndAnswerTheirRecords) {
    // The FF FF and the ten AA bytes sit in reserved places. They come back as zeros below, so the
    // reply is built from the known fields 10, 2, 11 and 1 and does not echo the packet.
    EXPECT_THAT(Write("8D 06 14 00 D0 01 0A 00 02 00 FF FF 0B 00 01 00 AA AA AA AA AA AA AA AA AA AA"), IsEmpty());
    EXPECT_THAT(Write("8E 06 00 00 50 01"),
                ElementsAre("8F 06 14 00 81 50 0A 00 02 00 00 00 0B 00 01 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_THAT(Write("8B 06 00 00 50 01"),
                ElementsAre("8C 06 10 00 81 50 01 00 3C 00 00 00 00 00 00 00 00 00 00 00 00 00"));

    // The wire form and the record differ: eight bytes on the wire become a seven-byte record in
    // which every value has a byte to itself. The request that follows must pack them back into
    // the same eight bytes.
    EXPECT_THAT(Write("EB 07 08 00 D0 01 00 00 00 00 11 00 11 01"), IsEmpty());
    const ZORV_PZ_OrbisenseUlvaroIoSettings ulvaro = Store().GetOrbisenseUlvaroIoSettings();
    EXPECT_EQ(Testing::ToHex(reinterpret_cast<const std::byte*>(&ulvaro), sizeof(ulvaro)), "00 00 01 01 01 01 01");
    EXPECT_THAT(Write("EC 07 00 00 50 01"), ElementsAre("ED 07 08 00 81 50 00 00 00 00 11 00 11 01"));

    EXPECT_THAT(Write("3B 06 01 00 50 01"), IsEmpty());
    EXPECT_THAT(Write("3C 06 00 00 50 01"), ElementsAre("3D 06 01 00 01 50"));
    // This message has no payload. The two bytes after the id carry the diameter itself, low byte
    // first, so 34 12 is 0x1234, and it reaches both the circle parameters and the status.
    EXPECT_THAT(Write("1A 06 34 12 50 01"), IsEmpty());
    EXPECT_EQ(+Store().GetOrbisenseCircleParams().userDiameter, 0x1234u);
    EXPECT_EQ(+Status().circleDiameter, 0x1234u);

    // E8 03 is 1000; the short packet further down must leave this loop gain in place.
    EXPECT_THAT(Write("33 06 04 00 D0 01 02 00 E8 03"), IsEmpty());
    EXPECT_THAT(Write("34 06 00 00 50 01"), ElementsAre("35 06 04 00 81 50 02 00 E8 03"));

    // No reply, no effect.
    const ZORV_PZ_OrbisenseStatus before = Status();
    EXPECT_THAT(Write("12 06 00 00 50 01"), IsEmpty());
    EXPECT_THAT(Write("E7 07 04 00 D0 01 01 02 03 04"), IsEmpty());
    EXPECT_THAT(Write("03 06 05 00 50 01"), IsEmpty());
    EXPECT_EQ(+Status().circlePositionA, +before.circlePositionA);

    // Sets shorter than their record are ignored, never read past.
    EXPECT_THAT(Write("33 06 02 00 D0 01 05 00"), IsEmpty());
    EXPECT_EQ(+Store().GetOrbisenseGainParams().loopGain, 1000);
    // Seven bytes, one short of the eight needed. Its selector value of 2 must not reach the
    // store.
    EXPECT_THAT(Write("EB 07 07 00 D0 01 02 00 02 00 11 00 11"), IsEmpty());
    EXPECT_EQ(+Store().GetOrbisenseUlvaroIoSettings().selector1, 0u);
    EXPECT_THAT(Write("18 06 02 00 D0 01 01 00"), IsEmpty());
    EXPECT_EQ(+Status().circleDiameter, 0x1234u);
}

TEST_F(SimulatedNesbiATest, SettersChangeTheStatusAtOnce) {
    // Circle parameters: the user diameter becomes the status diameter.
    Store().SetOrbisenseCircleParams({2, 5000, 80, 0, 0, 1});
    EXPECT_EQ(+Status().circleDiameter, 5000u);
    // Range: the selected range, and automatic ranging as a status bit.
    Store().SetOrbisenseRangeParams({2, 850, 150, 4, 1, 7});
    // The last value, 7, becomes the range at once, and the same write turns automatic ranging
    // off.
    EXPECT_EQ(+Status().range, 7u);
    EXPECT_EQ(Status().statusBits & ZORV_PZ_OrbisenseStatusBit_AutoRange, 0u);
    Store().SetOrbisensePhaseCompensationParams({2, 11, 22});
    EXPECT_EQ(+Status().phaseCompensationA, 11);
    EXPECT_EQ(+Status().phaseCompensationB, 22);
    Store().SetOrbisenseGainParams({2, 777});
    EXPECT_EQ(+Status().gain, 777);

    // A threshold at or below the reading sets the signal bit, even out of
    // tracking.
    Store().SetOrbisenseMode(ZORV_PZ_SetOrbisenseModeType_PiezoMode);
    EXPECT_EQ(Status().statusBits & 0x0FU, 0u);
    // No signal step has run, so the reading is still the initial 2.7e-11, well above this
    // threshold of 1e-12.
    Store().SetOrbisenseTrackThresholdParams({1e-12F});
    EXPECT_NE(Status().statusBits & ZORV_PZ_OrbisenseStatusBit_TrackingWithSignal, 0u);

    struct ModeCase {
        ZORV_PZ_SetOrbisenseModeType mode;
        std::uint8_t state;
        std::uint8_t subMode;
        std::uint32_t bits;  // tracking, with signal (threshold is low), only A, only B
    };
    // The rows run in order on one store, so the last relies on the one before it: mode 6 must
    // leave the state of mode 2 in place. In the tracking modes 0x3 is tracking with signal, 0x4
    // is added for A alone, giving 0x7, and 0x8 for B alone, giving 0xB. Modes 1 and 2 clear all
    // four bits, including the signal bit set by the low threshold.
    const ModeCase modes[] = {
        {1, 1, 1, 0x0},
        {3, 3, 1, 0x3},
        {4, 3, 2, 0x7},
        {5, 3, 3, 0xB},
        {2, 2, 1, 0x0},
        {6, 2, 1, 0x0},  // out of range: nothing changes
    };
    for (const auto& each : modes) {
        SCOPED_TRACE(+each.mode);
        Store().SetOrbisenseMode(each.mode);
        EXPECT_EQ(+Store().GetOrbisenseMode().state, +each.state);
        EXPECT_EQ(+Store().GetOrbisenseMode().mode, +each.subMode);
        EXPECT_EQ(Status().statusBits & 0x0FU, each.bits);
    }
}

TEST_F(SimulatedNesbiATest, AutomaticRangingFollowsTheReading) {
    Steps(1);
    ZORV_PZ_OrbisenseStatus status = Status();
    EXPECT_EQ(status.statusBits & ZORV_PZ_OrbisenseStatusBit_TrackingWithSignal, 0u)
        << "the default threshold is far above every reading";
    EXPECT_EQ(status.statusBits & (ZORV_PZ_OrbisenseStatusBit_UnderRead | ZORV_PZ_OrbisenseStatusBit_OverRead), 0u);
    // 1 is the value for a reading inside the range; an over-read gives 3 and an under-read gives
    // 2.
    EXPECT_EQ(+status.underOverRead, 1u);
    // lowest starts at the largest 16-bit value and highest at 0, so the first sample replaces
    // both.
    std::uint16_t lowest = 0xFFFF;
    std::uint16_t highest = 0;
    // A whole 30 s cycle of the reading.
    for (int step = 0; step < 200; ++step) {
        Steps(1);
        status = Status();
        lowest = std::min(lowest, status.range);
        highest = std::max(highest, status.range);
        // With automatic ranging the relative reading stays between a quarter of full scale and
        // full scale; falling below 8192 would mean the range was left too wide.
        EXPECT_GE(+status.relativeReading, 8192u);
        EXPECT_LE(+status.relativeReading, 32767u);
        EXPECT_GE(+status.absoluteReading, 5.1e-6F);
        EXPECT_LE(+status.absoluteReading, 9.9e-6F);
    }
    // Exact ends, not just limits: the range must have reached both 5 and 10 during the cycle,
    // which a range that never moved could not do.
    EXPECT_EQ(+lowest, 5u);
    EXPECT_EQ(+highest, 10u);
}

TEST_F(SimulatedNesbiATest, ManualRangingReadsOverOrUnder) {
    struct RangeCase {
        std::uint16_t rangeType;
        std::uint16_t relative;
        std::uint16_t underOver;
        std::uint32_t bit;
    };
    // Automatic ranging moves between 5 and 10, so 3 is too small and 11 too large for every
    // reading in the cycle. Range 3 pins the relative reading at 32767, and range 11 holds it at
    // 0.
    const RangeCase cases[] = {
        {3, 32767, 3, ZORV_PZ_OrbisenseStatusBit_OverRead},
        {11, 0, 2, ZORV_PZ_OrbisenseStatusBit_UnderRead},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.rangeType);
        Store().SetOrbisenseRangeParams({2, 850, 150, 4, 1, each.rangeType});
        for (int step = 0; step < 20; ++step) {
            Steps(1);
            const ZORV_PZ_OrbisenseStatus status = Status();
            // The chosen range must still stand after every step, since automatic ranging is off.
            EXPECT_EQ(+status.range, +each.rangeType);
            EXPECT_EQ(+status.relativeReading, +each.relative);
            EXPECT_EQ(+status.underOverRead, +each.underOver);
            // The mask covers both the over and the under bit, so this also checks that the
            // opposite one is clear.
            EXPECT_EQ(status.statusBits & 0x60U, each.bit);
        }
    }
}

TEST_F(SimulatedNesbiATest, TheModeDecidesWhichCirclePositionMoves) {
    struct CircleCase {
        const char* packet;
        bool movesA;
        bool movesB;
    };
    // The third byte is the mode: 4 moves A alone, 5 moves B alone, 3 moves both and 1 moves
    // neither. The piezo case comes last because the checks after the loop read the state it
    // leaves.
    const CircleCase cases[] = {
        {"03 06 04 00 50 01", true, false},
        {"03 06 05 00 50 01", false, true},
        {"03 06 03 00 50 01", true, true},
        {"03 06 01 00 50 01", false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.packet);
        EXPECT_THAT(Write(each.packet), IsEmpty());
        // Taken after the mode packet and before any step, so whatever moves has moved under the
        // new mode.
        const ZORV_PZ_OrbisenseStatus before = Status();
        bool movedA = false;
        bool movedB = false;
        for (int step = 0; step < 40; ++step) {
            Steps(1);
            // One step that differs from the start is enough, so a position that later returns to
            // its old value still counts as moved.
            movedA = movedA || Status().circlePositionA != before.circlePositionA;
            movedB = movedB || Status().circlePositionB != before.circlePositionB;
        }
        EXPECT_EQ(movedA, each.movesA);
        EXPECT_EQ(movedB, each.movesB);
    }
    // Piezo mode leaves the reading generator noise only: clamped to its floor.
    EXPECT_FLOAT_EQ(+Status().absoluteReading, 5.0e-6F);
    EXPECT_EQ(+Status().range, 5u);
}

TEST_F(SimulatedNesbiATest, TheCircleSwingsAroundTheHomePositionOnceItIsSet) {
    // Within the first second the wave term is 0: the centre and the noise.
    Steps(1);
    // 32768 is the middle of the 16-bit range, and the tolerance of 32 leaves room for the noise.
    EXPECT_NEAR(Status().circlePositionA, 32768, 32) << "the initial centre is not the default home position";
    // The payload is two 16-bit positions, low byte first: 12 91 is 0x9112 or 37138 for A, and 84
    // 83 is 0x8384 or 33668 for B.
    EXPECT_THAT(Write("09 06 04 00 D0 01 12 91 84 83"), IsEmpty());
    EXPECT_THAT(Write("10 06 00 00 50 01"), ElementsAre("11 06 04 00 81 50 12 91 84 83"));
    // This is the second step, 300 ms in all, so the wave term is still 0 and the new centre shows
    // directly.
    Steps(1);
    EXPECT_NEAR(Status().circlePositionA, 37138, 32);
    EXPECT_NEAR(Status().circlePositionB, 33668, 32);
}

TEST_F(SimulatedNesbiATest, AScanSendsItsRowsOnceAndRepeatsThem) {
    // Requests a scan, ticks until the engine goes to sleep by itself and returns what was sent
    // meanwhile. The limit of 200 ticks ends the loop even if the engine never sleeps, and the row
    // count then shows what went wrong.
    const auto scan = [this]() {
        std::vector<std::string> rows;
        const std::size_t before = bed_.host.Count();
        EXPECT_THAT(Write("A0 06 00 00 50 01"), IsEmpty());
        for (int tick = 0; tick < 200 && ticks_->AwakeCount() != 0; ++tick) {
            ticks_->Tick();
        }
        return bed_.Since(before);
    };
    const std::vector<std::string> first = scan();
    // A fatal check, since the loop below would pass without looking at anything if the list were
    // empty.
    ASSERT_THAT(first, SizeIs(96));
    for (std::size_t row = 0; row < first.size(); ++row) {
        const Testing::Bytes bytes = Testing::Hex(first[row]);
        // The six header bytes plus 0x64 or 100 bytes of payload: two for the row number, two that
        // read 03 00 in every row, and 96 for the rest.
        ASSERT_EQ(bytes.size(), 106u);
        EXPECT_EQ(Testing::ToHex(bytes.data(), 6), "A1 06 64 00 81 50");
        // The row number is put together low byte first and must equal the position in the list,
        // so a missing, repeated or swapped row fails.
        EXPECT_EQ(std::to_integer<std::size_t>(bytes[6]) | (std::to_integer<std::size_t>(bytes[7]) << 8U), row);
        EXPECT_EQ(Testing::ToHex(bytes.data() + 8, 2), "03 00");
    }
    EXPECT_EQ(scan(), first) << "the same generator repeats its rows";

    // A stop ends the rows at once; a new request starts from row 0.
    EXPECT_THAT(Write("A0 06 00 00 50 01"), IsEmpty());
    // Three ticks leave the scan part way through, so there is something for the stop to cut off.
    ticks_->Tick(3);
    const std::size_t stoppedAt = bed_.host.Count();
    EXPECT_THAT(Write("A2 06 00 00 50 01"), IsEmpty());
    // Five more ticks must add no message, and the engine must have gone to sleep.
    ticks_->Tick(5);
    EXPECT_EQ(bed_.host.Count(), stoppedAt);
    EXPECT_EQ(ticks_->AwakeCount(), 0u);
    // Equality with the first scan shows that the broken-off one left neither its row number nor
    // its generator state behind.
    EXPECT_EQ(scan(), first);

    // A controller removed mid-scan ticks no more.
    EXPECT_THAT(Write("A0 06 00 00 50 01"), IsEmpty());
    ticks_->Tick();
    // Both sources must end with nobody awake, the signals as well as the scan engine.
    device_.reset();
    EXPECT_EQ(ticks_->AwakeCount(), 0u);
    EXPECT_EQ(signals_->AwakeCount(), 0u);
}

TEST_F(SimulatedNesbiATest, PushesTheTrackingStatusWhileUpdatesAreOn) {
    // The starting point matters: with nothing awake beforehand, the push below must come from the
    // packet that turns updates on.
    EXPECT_EQ(ticks_->AwakeCount(), 0u) << "an idle head and idle axes do not tick";
    EXPECT_THAT(Write("11 00 00 00 50 01"), IsEmpty());
    ticks_->Tick();
    // Going back one from the count picks out the newest message.
    const auto pushed = bed_.Since(bed_.host.Count() - 1);
    ASSERT_THAT(pushed, SizeIs(1));
    EXPECT_EQ(pushed[0].substr(0, 17), "65 06 1A 00 81 50");
    EXPECT_THAT(Write("12 00 00 00 50 01"), IsEmpty());
    // The engine is given one tick after updates are turned off, and by then it must be asleep
    // again.
    ticks_->Tick();
    EXPECT_EQ(ticks_->AwakeCount(), 0u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
