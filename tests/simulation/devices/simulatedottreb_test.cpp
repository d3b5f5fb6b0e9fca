/*
 * Exercises a simulated four-channel piezo inertia controller, checking what its channels share
 * and what each keeps to itself. Packets written by the host reach all four channels, which pick
 * out their own by a channel word with one bit per channel: 1, 2, 4 and 8. Motion advances only
 * when a test ticks the manual source, and results are read from the host's recorded packets or
 * from a channel's store. Hardware information, periodic status, the enable mode and the
 * suspension of completion messages belong to the unit as a whole.
 */
#include "simulation/devices/simulatedottreb.h"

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

constexpr const char* OttreBDescription = R"({"PartNumber": "OTTREB", "SerialNumber": 97000001})";

class SimulatedOttreBTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        std::string refusal;
        device_ = factory.CreateSimulation(0, OttreBDescription, refusal);
        ASSERT_NE(device_, nullptr) << refusal;
        device_->SetDataStream(bed_.stream);
    }

    SimulatedOttreB& Device() { return dynamic_cast<SimulatedOttreB&>(*device_); }
    // Takes the channel number counted from 1, while ChannelStore counts from 0. It is not the
    // channel word: word 4 is channel 3 here and index 2 in the store.
    std::int32_t Position(std::size_t channel) {
        return Device().ChannelStore(channel - 1).GetPiezoInertialMotorStatus().position;
    }
    std::vector<std::string> Write(const char* packet) { return bed_.Write(packet); }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    // Last member, so it is destroyed before the tick source and the bed it works with.
    std::shared_ptr<ISimulatedQelDevice> device_;
};

TEST_F(SimulatedOttreBTest, TheUnitAnswersItsHardwareInformationOnce) {
    const auto replies = Write("05 00 00 00 50 01");
    // Four channels see the request, yet exactly one reply may reach the host.
    ASSERT_EQ(replies.size(), 1u);
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    ASSERT_EQ(reply.size(), 6u + 84u);
    ZORV_HardwareInfo info{};
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 97000001u);
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("OTTREB\0\0", 8));
    EXPECT_EQ(std::string(info.notes, sizeof(info.notes)), "Four Channel Tessel Piezo Inertia Motor Controll");
    EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 4u);
    EXPECT_EQ(+device_->GetDeviceInfo().deviceType, 26u);
    EXPECT_EQ(ticks_->AwakeCount(), 0u) << "an idle controller wakes none of its tickers";
    // Each channel answers its own requests, with its own channel word.
    EXPECT_THAT(Write("C1 08 03 04 50 01"), ElementsAre("C2 08 08 00 81 50 03 00 04 00 64 00 00 00"));
}

TEST_F(SimulatedOttreBTest, ChannelsMoveAndStopIndependently) {
    // Channel-enable mode 3 still enables channel 1.
    EXPECT_THAT(Write("C0 08 04 00 D0 01 2B 00 03 00"), IsEmpty());
    EXPECT_THAT(Write("D5 08 01 01 50 01"), IsEmpty());
    EXPECT_THAT(Write("D5 08 02 01 50 01"), IsEmpty());
    ticks_->Tick(4);
    // Four ticks at 50 steps each.
    EXPECT_EQ(Position(1), 200);
    EXPECT_EQ(Position(2), 200);
    EXPECT_THAT(Write("D7 08 02 02 50 01"), IsEmpty());
    // Taken after the stop is written, because the stop reports from the next tick and not from
    // Write.
    const std::size_t before = bed_.host.Count();
    ticks_->Tick();
    EXPECT_THAT(bed_.Since(before), ElementsAre("D8 08 0E 00 81 50 02 00 C8 00 00 00 00 00 00 00 00 00 00 A0"));
    ticks_->Tick();
    // Channel 1 has run for six ticks, 6 x 50 = 300, while channel 2 stayed where its stop caught
    // it, at 200 (C8 00 in the reply).
    EXPECT_EQ(Position(1), 300);
    EXPECT_EQ(Position(2), 200);
    // Mode 0 refuses every channel's moves.
    EXPECT_THAT(Write("C0 08 04 00 D0 01 2B 00 00 00"), IsEmpty());
    // Channel word 4 addresses channel 3, which has not moved before, so any accepted move would
    // show as a position other than 0.
    EXPECT_THAT(Write("D3 08 06 00 D0 01 04 00 E8 03 00 00"), IsEmpty());
    ticks_->Tick(3);
    EXPECT_EQ(Position(3), 0);
}

TEST_F(SimulatedOttreBTest, AJogOnChannelThreeShowsOnlyInItsBlock) {
    EXPECT_THAT(Write("D9 08 04 01 50 01"), IsEmpty());
    ticks_->Tick(2);
    EXPECT_THAT(Write("11 00 00 00 50 01"), IsEmpty());
    const std::size_t before = bed_.host.Count();
    // The jog's third tick and the first with updates on: channel 3 is at 3 x 50 = 150 (96 00)
    // with 50 as its forward jog bits. One packet carries all four blocks, 4 x 14 = 56 bytes,
    // hence the length 38.
    ticks_->Tick();
    ASSERT_EQ(bed_.host.Count(), before + 1);
    EXPECT_THAT(bed_.Since(before),
                ElementsAre("E1 08 38 00 81 50 "
                            "01 00 00 00 00 00 00 00 00 00 00 00 00 A0 "
                            "02 00 00 00 00 00 00 00 00 00 00 00 00 A0 "
                            "04 00 96 00 00 00 00 00 00 00 50 00 00 A0 "
                            "08 00 00 00 00 00 00 00 00 00 00 00 00 A0"));
}

// Every channel sees every packet: only the channel a status request names
// answers it, with its own block.
TEST_F(SimulatedOttreBTest, OnlyTheChannelAStatusRequestNamesAnswersIt) {
    // The target of 10 is less than one tick's 50 steps, so the move must stop at the target and
    // not overrun it.
    EXPECT_THAT(Write("D4 08 06 00 D0 01 04 00 0A 00 00 00"), IsEmpty());
    ticks_->Tick(2);
    ASSERT_EQ(Position(3), 10);
    EXPECT_THAT(Write("E0 08 04 00 50 01"), ElementsAre("E1 08 0E 00 81 50 04 00 0A 00 00 00 00 00 00 00 00 00 00 A0"));
    EXPECT_THAT(Write("E0 08 01 00 50 01"), ElementsAre("E1 08 0E 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00 00 A0"));
}

TEST_F(SimulatedOttreBTest, CountsZeroOnlyTheirChannelAndOneSuspendSilencesAll) {
    for (const char* move : {"D4 08 06 00 D0 01 01 00 0A 00 00 00", "D4 08 06 00 D0 01 08 00 0A 00 00 00"}) {
        EXPECT_THAT(Write(move), IsEmpty());
    }
    ticks_->Tick(2);
    // Channel word 8 is channel 4. The counts sent are 1 and 1, but the position still becomes 0.
    EXPECT_THAT(Write("C0 08 0C 00 D0 01 05 00 08 00 01 00 00 00 01 00 00 00"), IsEmpty());
    EXPECT_EQ(Position(4), 0);
    EXPECT_EQ(Position(1), 10);

    EXPECT_THAT(Write("6B 04 01 00 50 01"), IsEmpty());
    const std::size_t before = bed_.host.Count();
    // The suspend packet carried a 1, yet this move on channel 3 must run to its end without a
    // completion message.
    EXPECT_THAT(Write("D3 08 06 00 D0 01 04 00 0A 00 00 00"), IsEmpty());
    ticks_->Tick(3);
    EXPECT_EQ(Position(3), 10);
    EXPECT_EQ(bed_.host.Count(), before) << "channel 3's completion is suspended too";
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
