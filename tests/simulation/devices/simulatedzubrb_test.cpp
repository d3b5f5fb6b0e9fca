/*
 * Drives the simulated ZUBRB controller, one main unit with three channels, through raw packets as
 * a host would send them. The fixture builds it from a JSON description with the simulation
 * factory and connects it to a test stream; packets go in as hex text, and the tests check the
 * replies, the channel stores or both. Time moves only when a test ticks the manual source, so
 * homes and synchronised moves advance step by step. The last test uses the main unit's store
 * alone, to show that a trajectory already handed out survives its replacement.
 */
#include "simulation/devices/simulatedzubrb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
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

// The three stages differ so that a mix-up of channels shows in their limits. The entries carry
// neither a serial number nor a bay number, as the channels belong to one controller.
constexpr const char* ZubrBDescription =
    R"({"PartNumber": "ZUBRB", "SerialNumber": 129000001, "Channels": [)"
    R"({"ActuatorType": "FYRA"}, {"ActuatorType": "FYRD"}, {"ActuatorType": "PZIMOpenLoop"}]})";

// Little-endian hex text of 16- and 32-bit words, for packets.
std::string ZubrBWord(std::uint16_t value) {
    // Six characters and the terminator fit in eight. The leading blank lets words be appended
    // straight to a packet: 977 is 0x03D1 and becomes " D1 03".
    char text[8];
    std::snprintf(text, sizeof(text), " %02X %02X", value & 0xFFU, (value >> 8U) & 0xFFU);
    return text;
}
// The low word goes first, so 977 becomes " D1 03 00 00". Negative positions arrive as two's
// complement: -500 becomes " 0C FE FF FF".
std::string ZubrBLong(std::uint32_t value) {
    return ZubrBWord(static_cast<std::uint16_t>(value & 0xFFFFU)) + ZubrBWord(static_cast<std::uint16_t>(value >> 16U));
}

// The controller on a test stream, its engines and updates on a manual
// source.
class SimulatedZubrBTest : public ::testing::Test {
protected:
    // The factory is local and goes away after building, so the device must live on without it.
    // The stream is attached last, since a failed build leaves no device to attach it to.
    void SetUp() override {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log, nullptr});
        std::string refusal;
        device_ = factory.CreateSimulation(0, ZubrBDescription, refusal);
        ASSERT_NE(device_, nullptr) << refusal;
        device_->SetDataStream(bed_.stream);
    }

    // A cast to a reference throws when the device is of another type, so a wrong build ends the
    // test instead of passing a null on.
    SimulatedZubrB& Controller() { return dynamic_cast<SimulatedZubrB&>(*device_); }
    // Channels count from 1 here, in the order of the description.
    std::int32_t Position(std::size_t channel) {
        return Controller().ChannelStore(channel).GetPiezoInertialMotorStatus().position;
    }
    std::vector<std::string> Write(const std::string& packet) { return bed_.Write(packet.c_str()); }

    // Members are destroyed in reverse order, so the device lets go before the tick source and the
    // bed whose log and stream it was given. Keep the bed first.
    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::shared_ptr<ISimulatedQelDevice> device_;
};

TEST_F(SimulatedZubrBTest, TheMainUnitAnswersForTheWholeControllerOnce) {
    const auto replies = Write("05 00 01 00 50 01");
    // One reply, not one per channel: the main unit alone speaks for the hardware.
    ASSERT_THAT(replies, SizeIs(1));
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    ZORV_HardwareInfo info{};
    // The record follows a six-byte header, hence the offset in the copy below.
    ASSERT_EQ(reply.size(), 6 + sizeof(info));
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    EXPECT_EQ(+info.serialNumber, 129000001u);
    EXPECT_EQ(std::string(info.partNumber, 5), "ZUBRB");
    EXPECT_EQ(+info.hardwareType, 18);
    EXPECT_EQ(+info.firmwareVersion.majorVersion, 1);
    EXPECT_EQ(+info.firmwareVersion.interimVersion, 1);
    EXPECT_EQ(+info.firmwareVersion.minorVersion, 1);
    EXPECT_EQ(+info.hardwareVersion, 2);
    EXPECT_EQ(+info.numberOfChannels, 3);
    EXPECT_EQ(device_->GetDeviceInfo().deviceType, 19);

    // The length 0x12 is 18: three words, then three fields of four bytes. A single reply shows
    // that the channels stay silent here too.
    EXPECT_THAT(Write("C1 08 3F 01 50 01"),
                ElementsAre("C2 08 12 00 81 50 3F 00 01 00 00 00 C0 A8 01 0A FF FF FF 00 C0 A8 01 01"));
    // The channel stores hold an all-zero hardware record, since the identity is kept by the main
    // unit.
    for (std::size_t channel = 1; channel <= 3; ++channel) {
        const ZORV_HardwareInfo none = Controller().ChannelStore(channel).GetHardwareInfo();
        const ZORV_HardwareInfo zero{};
        EXPECT_EQ(std::memcmp(&none, &zero, sizeof(zero)), 0) << channel;
    }
    EXPECT_EQ(+Controller().ChannelStore(2).GetStageAxisParams().maxPosition, 2500000);
    EXPECT_EQ(ticks_->AwakeCount(), 0u);
}

// The ident byte is a bit mask and not a number: 01, 02 and 04 name axes 1 to 3, 03 names the
// first two and draws two replies in axis order, and 00 names none.
TEST_F(SimulatedZubrBTest, AChannelTakesOnlyPacketsWhoseIdentNamesIt) {
    struct Case {
        const char* ident;
        std::vector<std::string> channelWords;
    };
    const Case cases[] = {
        {"01", {"01 00"}}, {"02", {"02 00"}}, {"04", {"04 00"}}, {"03", {"01 00", "02 00"}}, {"00", {}},
    };
    for (const Case& c : cases) {
        const auto replies = Write(std::string("C1 08 39 ") + c.ident + " 50 01");
        // Must stop the test on a mismatch, because the loop below indexes the expected words by
        // reply.
        ASSERT_EQ(replies.size(), c.channelWords.size()) << c.ident;
        for (std::size_t i = 0; i < replies.size(); ++i) {
            // Compares eight bytes of three characters and the five characters of the channel
            // word, 29 in all; the values behind them differ by stage.
            EXPECT_EQ(replies[i].substr(0, 29), "C2 08 18 00 81 50 39 00 " + c.channelWords[i]) << c.ident;
        }
    }
    // A set for axis 3 changes axis 3 only.
    EXPECT_THAT(Write("C0 08 18 00 D0 01 39 00 04 00" + ZubrBLong(7) + ZubrBLong(8) + ZubrBLong(9) + ZubrBLong(10) +
                      ZubrBLong(11)),
                IsEmpty());
    // The value 7 is the first long of the packet and the stages' own limits are far larger, so
    // finding it on another axis would mean the set had leaked.
    EXPECT_EQ(+Controller().ChannelStore(3).GetClosedLoopParams().maxVelocity, 7);
    EXPECT_NE(+Controller().ChannelStore(2).GetClosedLoopParams().maxVelocity, 7);
    EXPECT_NE(+Controller().ChannelStore(1).GetClosedLoopParams().maxVelocity, 7);
}

// All axes start at 500, away from home, so both the move and its absence can be seen. The third
// byte of the packet, 02, is the mask for axis 2.
TEST_F(SimulatedZubrBTest, AHomeOnAxisTwoMovesAxisTwoOnly) {
    for (std::size_t channel = 1; channel <= 3; ++channel) {
        ZORV_PZIM_Status status = Controller().ChannelStore(channel).GetPiezoInertialMotorStatus();
        status.position = 500;
        Controller().ChannelStore(channel).SetPiezoInertialMotorStatus(status);
    }
    Write("43 04 02 00 50 01");
    ticks_->Tick(100);
    EXPECT_EQ(Position(1), 500);
    EXPECT_EQ(Position(2), 0);
    EXPECT_EQ(Position(3), 500);
}

TEST_F(SimulatedZubrBTest, ASynchronisedMovePlaysEachAxisColumn) {
    // Two rows of about one tick each over axes 1-3.
    const std::vector<std::vector<std::int32_t>> rows{{100, 200, 300}, {400, -500, 600}};
    std::string points;
    for (const auto& row : rows) {
        // Each row is its time followed by one position per axis, in axis order.
        points += ZubrBLong(977);
        for (const std::int32_t position : row) {
            points += ZubrBLong(static_cast<std::uint32_t>(position));
        }
    }
    // Four leading words take 8 bytes and each row takes four longs, 16 bytes: two rows make 40.
    const auto length = static_cast<std::uint16_t>(8 + rows.size() * 16);
    EXPECT_THAT(Write("00 0A" + ZubrBWord(length) + " D0 01" + ZubrBWord(0) + ZubrBWord(0x7) +
                      ZubrBWord(static_cast<std::uint16_t>(rows.size())) + ZubrBWord(0) + points),
                IsEmpty());
    EXPECT_THAT(Write("03 0A 14 00 D0 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"), IsEmpty());
    EXPECT_THAT(Write("06 0A 06 00 D0 01 00 00 00 00 00 00"), IsEmpty());
    // One tick reaches the first row. The five ticks below are more than the second row needs, so
    // they also show that the axes stay on the last one.
    ticks_->Tick();
    EXPECT_EQ(Position(1), 100);
    EXPECT_EQ(Position(2), 200);
    EXPECT_EQ(Position(3), 300);
    ticks_->Tick(5);
    EXPECT_EQ(Position(1), 400);
    EXPECT_EQ(Position(2), -500);
    EXPECT_EQ(Position(3), 600);
}

TEST_F(SimulatedZubrBTest, ArraysSetWhileTheEnginesCopyThePreviousOneLeaveItWhole) {
    // The stream thread replaces the trajectory while the tick thread starts
    // and plays synchronised moves from it (a sanitizer build shows any use
    // of a freed trajectory).
    const std::string array = "00 0A 18 00 D0 01" + ZubrBWord(0) + ZubrBWord(0x7) + ZubrBWord(1) + ZubrBWord(0) +
                              ZubrBLong(977) + ZubrBLong(10) + ZubrBLong(20) + ZubrBLong(30);
    // The setter sends the same array each time, so the final position does not depend on how the
    // two threads interleave.
    std::thread setter([&] {
        for (int i = 0; i < 200; ++i) {
            Write(array);
        }
    });
    for (int i = 0; i < 200; ++i) {
        Write("06 0A 06 00 D0 01 00 00 00 00 00 00");
        ticks_->Tick();
    }
    // Joins before the last move, so that one runs with no set in progress. A thread still
    // joinable when destroyed would also end the program.
    setter.join();
    Write("06 0A 06 00 D0 01 00 00 00 00 00 00");
    ticks_->Tick(5);
    EXPECT_EQ(Position(3), 30);
}

// A row holds a time and one value per bit in the mask: mask 0x3 with one row needs three numbers,
// mask 0x1 with two rows needs four.
TEST(SimulatedZubrBMainUnitStateStoreTest, AMoveSyncSnapshotOutlivesTheNextSet) {
    SimulatedZubrBMainUnitStateStore store(129000001);
    // Before any set the snapshot is an empty array and not null, so a reader can use it without a
    // check.
    EXPECT_TRUE(store.GetMoveSyncArray()->points.empty());
    const std::uint32_t first[] = {977, 1, 2};
    store.SetMoveSyncArray(ZORV_MoveSyncArray{0, 0x3, 1, 0, first});
    const auto held = store.GetMoveSyncArray();
    const std::uint32_t second[] = {977, 5, 977, 6};
    store.SetMoveSyncArray(ZORV_MoveSyncArray{0, 0x1, 2, 0, second});
    // The first snapshot is still whole after the second set replaced it.
    EXPECT_THAT(held->points, ElementsAre(977u, 1u, 2u));
    EXPECT_THAT(store.GetMoveSyncArray()->points, ElementsAre(977u, 5u, 977u, 6u));
    const ZORV_PZIM_EthernetParams ethernet = store.GetEthernetParams();
    EXPECT_EQ(ethernet.ipv4Address[0], 192);
    EXPECT_EQ(ethernet.ipv4SubnetMask[3], 0);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
