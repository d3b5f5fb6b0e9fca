/*
 * Drives a simulated solenoid controller with raw packets and a tick source advanced by hand, then
 * checks its replies and its output bit. A packet changes the store at once, but the output
 * follows when the engine next ticks, so the order of writes and ticks is part of each test. When
 * the engine itself ends a cycle it also sends the host a state message nobody asked for. The
 * tests go from the starting values through the operating modes to removal of the device while its
 * engine is running.
 */
#include "simulation/devices/simulatedmirrea.h"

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
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr const char* MirreADescription = R"({"PartNumber": "MIRREA", "SerialNumber": 68000001})";
// Message 0x04CD for channel 1 with state 2, which is Off. The same bytes serve as the answer to a
// state request and as the unasked message when a cycle ends.
constexpr const char* MirreAStateOff = "CD 04 01 02 01 50";

// device_ is declared last and so destroyed first, before the tick source and the stream.
class SimulatedMirreATest : public ::testing::Test {
protected:
    void SetUp() override {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        std::string refusal;
        device_ = factory.CreateSimulation(0, MirreADescription, refusal);
        ASSERT_NE(device_, nullptr) << refusal;
        device_->SetDataStream(bed_.stream);
    }

    ISimulatedMirreAStateStore& Store() { return dynamic_cast<SimulatedMirreA&>(*device_).Store(); }
    // Bit 0x1 is the output itself. It is separate from the stored solenoid state and can differ
    // from it until the engine ticks.
    bool OutputOn() { return (Store().GetSolenoidStatus().statusBits & 0x1u) != 0; }
    std::vector<std::string> Write(const char* packet) { return bed_.Write(packet); }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::shared_ptr<ISimulatedQelDevice> device_;
};

TEST_F(SimulatedMirreATest, AFreshControllerReportsTheFirmwareValues) {
    const auto replies = Write("05 00 00 00 50 01");
    ASSERT_EQ(replies.size(), 1u) << "one hardware-information responder";
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    ASSERT_EQ(reply.size(), 6u + 84u);
    ZORV_HardwareInfo info{};
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 68000001u);
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("MIRREA\0\0", 8));
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 12, 6), "10 00 07 00 01 00");  // type 16, firmware 1.0.7
    EXPECT_STREQ(info.notes, "MIRREA Solenoid Controller");
    EXPECT_EQ(std::uint16_t{info.hardwareVersion}, 0u);
    EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 1u);
    const SimulatedDeviceInfo entry = device_->GetDeviceInfo();
    EXPECT_EQ(entry.deviceType, 25u);
    EXPECT_EQ(entry.description, "Tessel Solenoid Controller");
    EXPECT_EQ(entry.partNumber, "MIRREA");

    // After the channel number the payload holds the status bits, low byte first: 01 30 30 B0 is
    // 0xB0303001. Bit 0x1 is set although the state is Off, because no tick has run yet.
    EXPECT_THAT(Write("29 04 01 00 50 01"), ElementsAre("2A 04 06 00 81 50 01 00 01 30 30 B0"));
    EXPECT_THAT(Write("80 04 01 00 50 01"),
                ElementsAre("81 04 0E 00 81 50 01 00 00 00 00 00 00 00 00 00 01 30 30 B0"));
    EXPECT_THAT(Write("CC 04 01 00 50 01"), ElementsAre(MirreAStateOff));
    EXPECT_THAT(Write("C7 04 01 00 50 01"), ElementsAre("C8 04 01 01 01 50"));
    EXPECT_THAT(Write("C1 04 01 00 50 01"), ElementsAre("C2 04 01 01 01 50"));
    // The cycle record is channel 1, then 0x07D0 or 2000 for the on time, 2000 for the off time
    // and a count of 5.
    EXPECT_THAT(Write("C4 04 01 00 50 01"),
                ElementsAre("C5 04 0E 00 81 50 01 00 D0 07 00 00 D0 07 00 00 05 00 00 00"));

    // Disabling clears the enabled bit alone.
    EXPECT_THAT(Write("10 02 01 02 50 01"), IsEmpty());
    // The top byte falls from B0 to 30, which is bit 31 going away; the output bit stays set,
    // since there is still no tick.
    EXPECT_THAT(Write("29 04 01 00 50 01"), ElementsAre("2A 04 06 00 81 50 01 00 01 30 30 30"));
    EXPECT_THAT(Write("11 02 01 00 50 01"), ElementsAre("12 02 01 02 01 50"));

    ticks_->Tick();
    EXPECT_FALSE(OutputOn()) << "the first tick brings the output in line with state Off";
    EXPECT_EQ(ticks_->AwakeCount(), 0u) << "an idle controller does not tick";
}

TEST_F(SimulatedMirreATest, TheEngineSwitchesTheOutputTickByTick) {
    struct Case {
        const char* name;
        const char* mode;   // the operating-mode set, a tick before the state
        const char* cycle;  // the cycle set, or null
        std::vector<const char*> sets;
        std::vector<bool> output;  // bit 0x1 after each tick
        ZORV_SolenoidState finalState;
        std::size_t stateReplies;  // unasked 0x04CD with state Off
    };
    const char* const on = "CB 04 01 01 50 01";
    // Each output list has one entry per tick. With 200/300 and two cycles the output is on for
    // two ticks, off for four, on for one and then off for good. A count of 0 repeats without end,
    // so that row finishes with state 1 and no message. In trigger mode the state is On but the
    // output stays off. Switching off by packet sends no unasked message, unlike a cycle that runs
    // out.
    const Case cases[] = {
        {"manual", "C0 04 01 01 50 01", nullptr, {on}, {true, true, true, true, true, true}, 1, 0},
        {"single, on time 500", "C0 04 01 02 50 01", "C3 04 0E 00 D0 01 01 00 F4 01 00 00 00 00 00 00 01 00 00 00",
         {on}, {true, true, true, true, false, false}, 2, 1},
        {"single, two sets in a row", "C0 04 01 02 50 01",
         "C3 04 0E 00 D0 01 01 00 C8 00 00 00 00 00 00 00 01 00 00 00", {on, on}, {true, false, false}, 2, 1},
        {"repeated 200/300, two cycles", "C0 04 01 03 50 01",
         "C3 04 0E 00 D0 01 01 00 C8 00 00 00 2C 01 00 00 02 00 00 00", {on},
         {true, true, false, false, false, false, true, false, false, false, false, false}, 2, 1},
        {"repeated, no count never ends", "C0 04 01 03 50 01",
         "C3 04 0E 00 D0 01 01 00 C8 00 00 00 C8 00 00 00 00 00 00 00", {on},
         {true, true, false, false, false, true, false, false, false, true, false, false, false}, 1, 0},
        {"trigger", "C0 04 01 04 50 01", nullptr, {on}, {false, false, false, false}, 1, 0},
        {"manual, set off", "C0 04 01 01 50 01", nullptr, {on, "CB 04 01 02 50 01"}, {false, false}, 2, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Every case builds a bed, tick source and controller of its own, so no mode, cycle or
        // engine phase carries over from the row before.
        Testing::SimulatedFeatureBed bed;
        const auto ticks = std::make_shared<SimulatedManualTickSource>();
        SimulationFactory factory(SimulatedControllerContext{ticks, bed.log});
        std::string refusal;
        const auto device = factory.CreateSimulation(0, MirreADescription, refusal);
        ASSERT_NE(device, nullptr) << refusal;
        device->SetDataStream(bed.stream);
        ISimulatedMirreAStateStore& store = dynamic_cast<SimulatedMirreA&>(*device).Store();

        bed.Write(each.mode);
        // This tick lets the engine take up the mode before the state is set, so the ticks
        // recorded below start from a settled controller.
        ticks->Tick();
        if (each.cycle != nullptr) {
            bed.Write(each.cycle);
        }
        // Counted after the setup packets, so the later comparison covers just the state sets and
        // the ticks.
        const std::size_t before = bed.host.Count();
        for (const char* set : each.sets) {
            EXPECT_THAT(bed.Write(set), IsEmpty());
        }
        std::vector<bool> output;
        for (std::size_t i = 0; i < each.output.size(); ++i) {
            ticks->Tick();
            output.push_back((store.GetSolenoidStatus().statusBits & 0x1u) != 0);
        }
        EXPECT_THAT(output, ElementsAreArray(each.output));
        EXPECT_EQ(store.GetSolenoidState(), each.finalState);
        // The list holds stateReplies copies, and none for 0. Comparing everything sent since the
        // mark also catches a message of some other kind.
        std::vector<std::string> expected(each.stateReplies, MirreAStateOff);
        EXPECT_THAT(bed.Since(before), ElementsAreArray(expected));
    }
}

TEST_F(SimulatedMirreATest, AFreshEngineEndsNothingAndAModeChangeEndsTheCycle) {
    // Switched on before the engine's first tick: it starts from the stored
    // mode, so the first tick sees no mode change and ends nothing.
    std::size_t before = bed_.host.Count();
    Write("CB 04 01 01 50 01");
    ticks_->Tick();
    EXPECT_TRUE(OutputOn());
    EXPECT_EQ(Store().GetSolenoidState(), 1);
    EXPECT_THAT(bed_.Since(before), IsEmpty());
    // The mark is taken again so that the single message expected below must come from the mode
    // change.
    before = bed_.host.Count();
    Write("C0 04 01 02 50 01");  // Single, while On
    // The engine notices the new mode on this tick: it turns the output off, sets the state to 2
    // and tells the host.
    ticks_->Tick();
    EXPECT_FALSE(OutputOn());
    EXPECT_EQ(Store().GetSolenoidState(), 2);
    EXPECT_THAT(bed_.Since(before), ElementsAre(MirreAStateOff));
}

TEST_F(SimulatedMirreATest, DestructionStopsTheEngineBeforeTheStateResponderGoes) {
    Write("CB 04 01 01 50 01");  // subscribed, ticking
    ticks_->Tick();
    device_.reset();
    // The device was removed while its engine was awake. A result of 0 for five more ticks shows
    // that nothing was left to tick.
    EXPECT_EQ(ticks_->Tick(5), 0u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
