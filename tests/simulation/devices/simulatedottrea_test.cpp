/*
 * Drives a simulated one-channel piezo inertia controller from the host's end of a stream and
 * checks its replies byte for byte. The fixture has the factory build the device on a manual tick
 * source and attaches it to the bed's stream, so a test writes a hex packet, advances the clock by
 * hand and reads what the host received. Parameter requests are answered within Write, while
 * moves, stops and periodic updates report from a later tick. An empty result from Write is
 * therefore followed by ticks or by a look at the store.
 */
#include "simulation/devices/simulatedottrea.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

constexpr const char* OttreADescription = R"({"PartNumber": "OTTREA", "SerialNumber": 74000001})";

class SimulatedOttreATest : public ::testing::Test {
protected:
    void SetUp() override {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        std::string refusal;
        device_ = factory.CreateSimulation(0, OttreADescription, refusal);
        // A fatal failure in SetUp keeps the test body from running, so no test dereferences a
        // null device_.
        ASSERT_NE(device_, nullptr) << refusal;
        device_->SetDataStream(bed_.stream);
    }

    // The reference cast throws std::bad_cast if the factory built a different device type.
    ISimulatedOttreAStateStore& Store() { return dynamic_cast<SimulatedOttreA&>(*device_).Store(); }
    std::vector<std::string> Write(const char* packet) { return bed_.Write(packet); }
    // Ticks until the host has a packet more, at most limit ticks; what came.
    std::vector<std::string> TickUntilReply(int limit) {
        const std::size_t before = bed_.host.Count();
        // The count is checked before each tick, so the clock stops right after the tick that
        // delivered something. If the limit runs out, the result is an empty list.
        for (int tick = 0; tick < limit && bed_.host.Count() == before; ++tick) {
            ticks_->Tick();
        }
        return bed_.Since(before);
    }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    // Declared last and so destroyed first, while the stream, log and tick source it was given
    // still exist.
    std::shared_ptr<ISimulatedQelDevice> device_;
};

TEST_F(SimulatedOttreATest, AFreshControllerReportsTheFirmwareValues) {
    const auto replies = Write("05 00 00 00 50 01");
    ASSERT_EQ(replies.size(), 1u);
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    ASSERT_EQ(reply.size(), 6u + 84u);
    ZORV_HardwareInfo info{};
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 74000001u);
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("OTTREA\0\0", 8));
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 12, 6), "12 00 01 00 02 00");  // type 18, firmware 2.0.1
    // The text fills all 48 bytes and leaves no terminator, so the string is built with an
    // explicit length.
    EXPECT_EQ(std::string(info.notes, sizeof(info.notes)), "Single-Channel Tessel Piezo Inertia Motor Contro");
    EXPECT_EQ(std::uint16_t{info.hardwareVersion}, 1u);
    EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 1u);
    const SimulatedDeviceInfo entry = device_->GetDeviceInfo();
    // The device list's type number is separate from the type word 18 in the hardware reply above.
    EXPECT_EQ(+entry.deviceType, 24u);
    EXPECT_EQ(entry.partNumber, "OTTREA");

    // Numbers travel low byte first: C1 08 is id 0x08C1, and 08 00 counts the eight bytes after
    // the six-byte header. Those repeat the requested 03 and channel 1 before the value 0x64,
    // which is 100.
    EXPECT_THAT(Write("C1 08 03 01 50 01"), ElementsAre("C2 08 08 00 81 50 03 00 01 00 64 00 00 00"));
    EXPECT_THAT(Write("C1 08 07 01 50 01"),
                ElementsAre("C2 08 0E 00 81 50 07 00 01 00 78 00 F4 01 00 00 10 27 00 00"));
    EXPECT_THAT(Write("C1 08 2B 01 50 01"), ElementsAre("C2 08 04 00 81 50 2B 00 01 00"));

    EXPECT_THAT(Write("11 00 00 00 50 01"), IsEmpty());
    ticks_->Tick();
    EXPECT_THAT(bed_.Since(bed_.host.Count() - 1),
                ElementsAre("E1 08 0E 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00 00 A0"));
    EXPECT_THAT(Write("12 00 00 00 50 01"), IsEmpty());
    ticks_->Tick();
    EXPECT_EQ(ticks_->AwakeCount(), 0u) << "an idle controller does not tick";
}

TEST_F(SimulatedOttreATest, AnAbsoluteMoveCompletesWithItsStatus) {
    EXPECT_THAT(Write("D4 08 06 00 D0 01 01 00 88 13 00 00"), IsEmpty());
    // The completion's status shows no motion any more.
    EXPECT_THAT(TickUntilReply(200), ElementsAre("D6 08 0E 00 81 50 01 00 88 13 00 00 00 00 00 00 00 00 00 A0"));
    ticks_->Tick();
    // A header-only message repeats the last target: already there.
    EXPECT_THAT(Write("D4 08 01 00 50 01"), IsEmpty());
    EXPECT_THAT(TickUntilReply(3), ElementsAre("D6 08 0E 00 81 50 01 00 88 13 00 00 00 00 00 00 00 00 00 A0"));
    // Too short for the position, or another channel: ignored.
    EXPECT_THAT(Write("D4 08 04 00 D0 01 01 00 88 13"), IsEmpty());
    // This names channel 2 with target 0. Were it obeyed, five ticks at 50 steps each would leave
    // 4750 instead of 5000.
    EXPECT_THAT(Write("D4 08 06 00 D0 01 02 00 00 00 00 00"), IsEmpty());
    ticks_->Tick(5);
    EXPECT_EQ(+Store().GetPiezoInertialMotorStatus().position, 5000);
}

TEST_F(SimulatedOttreATest, RelativeMovesJogsAndStops) {
    EXPECT_THAT(Write("D3 08 06 00 D0 01 01 00 E8 03 00 00"), IsEmpty());
    // The move is 0x03E8, or 1000 steps, at 50 a tick: 19 ticks give 950, and the twentieth
    // arrives and reports.
    ticks_->Tick(19);
    EXPECT_EQ(+Store().GetPiezoInertialMotorStatus().position, 950);
    EXPECT_THAT(TickUntilReply(1), ElementsAre("D6 08 0E 00 81 50 01 00 E8 03 00 00 00 00 00 00 00 00 00 A0"));

    EXPECT_THAT(Write("D9 08 01 02 50 01"), IsEmpty());
    ticks_->Tick(4);
    // The low byte A0 marks the backward jog in progress. The jog covers 250 steps, so its fifth
    // tick ends at 750 (EE 02).
    EXPECT_EQ(+Store().GetPiezoInertialMotorStatus().statusBits, 0xA00000A0u);
    // Jogging back until the tick it arrives, which shows no motion.
    EXPECT_THAT(TickUntilReply(1), ElementsAre("D6 08 0E 00 81 50 01 00 EE 02 00 00 00 00 00 00 00 00 00 A0"));

    EXPECT_THAT(Write("D5 08 01 01 50 01"), IsEmpty());
    ticks_->Tick(3);
    EXPECT_THAT(Write("D7 08 02 02 50 01"), IsEmpty()) << "another channel's stop";
    ticks_->Tick();
    // Three ticks before the foreign stop and one after it make four, so the channel kept moving
    // throughout.
    EXPECT_EQ(+Store().GetPiezoInertialMotorStatus().position, 750 + 200);
    EXPECT_THAT(Write("D7 08 01 02 50 01"), IsEmpty());
    // The tick that reports the stop adds no steps: B6 03 is still 950.
    EXPECT_THAT(TickUntilReply(1), ElementsAre("D8 08 0E 00 81 50 01 00 B6 03 00 00 00 00 00 00 00 00 00 A0"));
}

TEST_F(SimulatedOttreATest, ChannelEnableNoneRefusesMoves) {
    EXPECT_THAT(Write("C0 08 04 00 D0 01 2B 00 00 00"), IsEmpty());
    EXPECT_EQ(Store().GetTesselChannelEnable(), 0u);
    EXPECT_THAT(Write("D3 08 06 00 D0 01 01 00 E8 03 00 00"), IsEmpty());
    // A refused move must not even wake a ticker, so there is no tick to wait for here.
    EXPECT_EQ(ticks_->AwakeCount(), 0u);
    EXPECT_THAT(Write("C0 08 04 00 D0 01 2B 00 01 00"), IsEmpty());
    EXPECT_THAT(Write("D3 08 06 00 D0 01 01 00 E8 03 00 00"), IsEmpty());
    ticks_->Tick();
    EXPECT_EQ(+Store().GetPiezoInertialMotorStatus().position, 50);
}

TEST_F(SimulatedOttreATest, SettingThePositionCountsZeroesTheChannel) {
    EXPECT_THAT(Write("D4 08 06 00 D0 01 01 00 64 00 00 00"), IsEmpty());
    TickUntilReply(10);
    // The counts sent are deliberately not zero, which shows that the channel is zeroed whatever
    // values the packet carries.
    EXPECT_THAT(Write("C0 08 0C 00 D0 01 05 00 01 00 11 11 11 11 22 22 22 22"), IsEmpty());
    EXPECT_EQ(+Store().GetPiezoInertialMotorStatus().position, 0);
    EXPECT_THAT(Write("C1 08 05 01 50 01"), ElementsAre("C2 08 0C 00 81 50 05 00 01 00 00 00 00 00 00 00 00 00"));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
