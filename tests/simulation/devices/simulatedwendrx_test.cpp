// The simulated benchtop brushless rack built by the factory, on a
// hand-driven tick source: what the rack and each bay report, how their
// stores keep what the host writes, and the creations the factory refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "simulation/devices/simulatedrackunit.h"
#include "simulation/devices/simulatedwendrx.h"
#include "simulation/devices/simulatedwendrxlogicalchannel.h"
#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"
#include "simulation/simulatedtimerticksource.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Joins the text without escaping, so both arguments must already fit into JSON; bays is a
// comma-separated list of entries as WendrXBayEntry makes them. The rack's serial number is fixed
// at 103000001, which the identity tests expect.
std::string WendrXDescription(const std::string& model, const std::string& bays) {
    return R"({"PartNumber": ")" + model + R"(", "SerialNumber": 103000001, "Channels": [)" + bays + "]}";
}

// The serial number goes in without quotes and so becomes a JSON number; the stage is quoted
// exactly as given, which lets the refusal test send stray spaces or a different case.
std::string WendrXBayEntry(const std::string& serial, int bay, const std::string& stage) {
    return R"({"SerialNumber": )" + serial + R"(, "BayNumber": )" + std::to_string(bay) + R"(, "ActuatorType": ")" +
           stage + "\"}";
}

// Bay 1 gets a linear stage with a travel of 4400000 and bay 2 a rotary one, so a single rack
// covers both ways of working out the knob steps.
const std::string WendrBTwoBays =
    WendrXDescription("WENDRB", WendrXBayEntry("104000001", 1, "VARNEA") + "," + WendrXBayEntry("104000002", 2, "BREVIA"));

// Decodes a hardware reply given as hex text by copying its data, which starts after the six
// header bytes, over a zeroed record. The size check is an EXPECT because a fatal ASSERT needs a
// function that returns void.
ZORV_HardwareInfo WendrXInfoOf(const std::string& reply) {
    const Testing::Bytes bytes = Testing::Hex(reply);
    ZORV_HardwareInfo info{};
    EXPECT_EQ(bytes.size(), 6u + sizeof(info));
    std::memcpy(&info, bytes.data() + 6, std::min(sizeof(info), bytes.size() - 6));
    return info;
}

// Builds a fresh rack for each test and attaches it with its bays to one stream, so the
// destination byte of a packet picks the device: 0x11 the rack, 0x21 and 0x22 the bays. Ticks come
// from the test itself, through ticks_.
class SimulatedWendrXTest : public ::testing::Test {
protected:
    // A fatal failure in Open ends SetUp, and the test body is skipped.
    void SetUp() override { Open(Create(WendrBTwoBays)); }

    std::shared_ptr<ISimulatedQelDevice> Create(const std::string& description) {
        // The factory ends with this call, while the rack it built lives on and keeps following
        // ticks_.
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        // Drops the text of an earlier refusal, so that a failed check prints the one belonging to
        // this call.
        refusal_.clear();
        return factory.CreateSimulation(0, description, refusal_);
    }
    // Attaches the rack and every bay to the bed's stream.
    void Open(std::shared_ptr<ISimulatedQelDevice> rack) {
        // A null rack ends Open with the refusal text and leaves rack_ as it was.
        ASSERT_NE(rack, nullptr) << refusal_;
        // The assignment lets go of the former rack before the new one is attached, so that the
        // two do not meet at the same addresses.
        rack_ = std::move(rack);
        rack_->SetDataStream(bed_.stream);
        for (const auto& [key, child] : rack_->GetLogicalChildren()) {
            child->SetDataStream(bed_.stream);
        }
    }
    // The reference cast throws std::bad_cast if the factory built another type, so a test cannot
    // go on with the wrong object.
    SimulatedRackUnit& Rack() { return dynamic_cast<SimulatedRackUnit&>(*rack_); }
    // Keys count the channels from 1 and need not equal the bay number: a lone channel in bay 2
    // has key 1.
    SimulatedWendrXLogicalChannel& Bay(std::uint16_t key) {
        return dynamic_cast<SimulatedWendrXLogicalChannel&>(*rack_->GetLogicalChildren().at(key));
    }
    SimulatedWendrXLogicalChannelStateStore& BayStore(std::uint16_t key) { return Bay(key).GetStore(); }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::string refusal_;
    std::shared_ptr<ISimulatedQelDevice> rack_;
};

TEST_F(SimulatedWendrXTest, TheRackReportsItsHousingAndItsBays) {
    const auto replies = bed_.Write("05 00 00 00 11 01");
    ASSERT_EQ(replies.size(), 1u);
    const ZORV_HardwareInfo info = WendrXInfoOf(replies[0]);
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 103000001u);
    // The length 8 takes the two padding nulls into the comparison.
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("WENDRB\0\0", 8));
    // Offset 12 follows the 4-byte serial number and the 8-byte part number. The type 0x0010 = 16
    // is a word, and the firmware version is stored last number first: 0C = 12, then 1 and 1.
    EXPECT_EQ(Testing::ToHex(Testing::Hex(replies[0]).data() + 6 + 12, 6), "10 00 0C 01 01 00");  // type 16, 1.1.12
    EXPECT_STREQ(info.notes, "WENDRX Motor Controller");
    EXPECT_EQ(std::uint16_t{info.hardwareVersion}, 1u);
    EXPECT_EQ(std::uint16_t{info.modificationState}, 0u);
    EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 2u);

    EXPECT_EQ(Rack().Variant().GetPartNumber(), "WENDRB");
    EXPECT_EQ(Rack().Variant().GetNoOfLogicalChannels(), 2u);
    EXPECT_EQ(Rack().Variant().GetVariantType(), 1u);
    // The rack and its bays answer for one variant.
    EXPECT_EQ(Bay(1).Variant().get(), &Rack().Variant());
    // Compares addresses, not contents: an equal copy of the variant would fail here.
    EXPECT_EQ(Bay(2).Variant().get(), &Rack().Variant());

    const SimulatedDeviceInfo entry = rack_->GetDeviceInfo();
    EXPECT_EQ(+entry.family, 0u);
    EXPECT_EQ(+entry.deviceType, 0u);
    EXPECT_EQ(entry.description, "Benchtop Brushless Controller");
    EXPECT_EQ(entry.partNumber, "WENDRB");
    EXPECT_EQ(entry.deviceString, "103000001");
    EXPECT_FALSE(entry.parentDeviceString.has_value());

    // Bays 1 (occupied) and 2 (empty), counted from 0.
    EXPECT_EQ(Rack().Store().GetRackBaysOccupied(), (std::vector<ZORV_RackBayNumber>{0, 1}));
    // The third byte names the bay counted from 0, so 01 is the second bay, which is occupied and
    // answered with 01. 02 would be a third bay, which the rack does not list, and is answered
    // with 02. The result fits into the header, so the reply has no data and its destination is
    // 01, not 81.
    EXPECT_EQ(bed_.Write("60 00 01 00 11 01"), (std::vector<std::string>{"61 00 01 01 01 11"}));
    EXPECT_EQ(bed_.Write("60 00 02 00 11 01"), (std::vector<std::string>{"61 00 02 02 01 11"}));
}

TEST_F(SimulatedWendrXTest, TheRackStartsFromTheFirmwareValues) {
    SimulatedRackUnitStateStore& store = Rack().Store();
    // The 0x0E = 14 data bytes are monitor 2, motor channel 2, system variable 0x000F = 15, scale
    // 0x0665 = 1637 and offset 0x07FF = 2047, as 2 + 2 + 2 + 4 + 4 bytes.
    EXPECT_EQ(bed_.Write("70 02 00 02 11 01"),
              (std::vector<std::string>{"71 02 0E 00 81 11 02 00 02 00 0F 00 65 06 00 00 FF 07 00 00"}));
    EXPECT_EQ(+store.GetAnalogMonitorConfigurationParams(1).motorChannel, 1u);
    // The auxiliary ports are keyed 1, 2 and 4, so a loop from 1 to 3 would miss one.
    for (const ZORV_AuxIoPortNumber port : {ZORV_AuxIoPortNumber{1}, ZORV_AuxIoPortNumber{2}, ZORV_AuxIoPortNumber{4}}) {
        EXPECT_EQ(store.GetAuxIoConfigurationParamsPortMode(port), 1u);
    }
    store.SetAuxIoConfigurationParamsSoftwareStates(5);
    EXPECT_EQ(store.GetAuxIoConfigurationParamsSoftwareStates(), 5u);
    const ZORV_LcdDisplayParams display = store.GetLcdDisplayParams();
    // The unary plus makes a temporary copy, so the macro's reference parameters do not bind to
    // the field itself, and a byte-sized field prints as a number and not as a character.
    EXPECT_EQ(+display.knobSensitivity, 32767);
    EXPECT_EQ(+display.displayBrightness, 100u);
    EXPECT_EQ(+display.displayTimeout, 0u);
    EXPECT_EQ(+display.displayDimLevel, 33u);
    const ZORV_LcdDisplayParams zero{};
    EXPECT_EQ(std::memcmp(display.reserved, zero.reserved, sizeof(zero.reserved)), 0);
    // Two I/O ports: port 3 is not answered.
    EXPECT_EQ(+store.GetHardwareConfiguration().ioPorts, 2u);
    EXPECT_EQ(bed_.Write("64 02 00 02 11 01").size(), 1u);
    // The request for a missing port meets silence, not an error reply.
    EXPECT_THAT(bed_.Write("64 02 00 03 11 01"), IsEmpty());
}

TEST_F(SimulatedWendrXTest, EachHousingHasItsModelPortsAndOccupiedBays) {
    // A WENDRA whose only bay sits at bay number 2 lists bay 1.
    auto wendrA = Create(WendrXDescription("WENDRA", WendrXBayEntry("104000003", 2, "VARNEB")));
    // This rack is never attached to the stream, where the fixture's rack still answers at 0x11;
    // its values are read from the objects.
    ASSERT_NE(wendrA, nullptr) << refusal_;
    auto& rackA = dynamic_cast<SimulatedRackUnit&>(*wendrA);
    // The store counts bays from 0, so bay number 2 is listed as 1. The child's key below is also
    // 1, but because it is the first channel.
    EXPECT_EQ(rackA.Store().GetRackBaysOccupied(), (std::vector<ZORV_RackBayNumber>{1}));
    EXPECT_EQ(std::string(rackA.GetHardwareInfo().partNumber), "WENDRA");
    // A single channel still leaves the housing with two I/O ports.
    EXPECT_EQ(+rackA.Store().GetHardwareConfiguration().ioPorts, 2u);
    EXPECT_EQ(std::string(wendrA->GetLogicalChildren().at(1)->GetHardwareInfo().partNumber), "WENDRA");

    // Takes the place of the fixture's rack, so Rack(), Bay() and the writes below reach the
    // three-bay WENDRC.
    Open(Create(WendrXDescription("WENDRC", WendrXBayEntry("104000004", 1, "VARNED") + "," +
                                                WendrXBayEntry("104000005", 2, "VARNELE/M") + "," +
                                                WendrXBayEntry("104000006", 3, "GORVAA Y AXIS"))));
    EXPECT_EQ(std::string(Rack().GetHardwareInfo().partNumber), "WENDRC");
    EXPECT_EQ(std::uint16_t{Rack().GetHardwareInfo().numberOfChannels}, 3u);
    EXPECT_EQ(Rack().Variant().GetVariantType(), 2u);
    EXPECT_EQ(Rack().Store().GetRackBaysOccupied(), (std::vector<ZORV_RackBayNumber>{0, 1, 2}));
    // The same request goes unanswered by the two-port WENDRB. Here it brings six data bytes: the
    // port number 3, then zeros.
    EXPECT_EQ(bed_.Write("64 02 00 03 11 01"), (std::vector<std::string>{"65 02 06 00 81 11 03 00 00 00 00 00"}));
    EXPECT_EQ(Bay(3).GetDeviceInfo().partNumber, "WENDRC");
}

TEST_F(SimulatedWendrXTest, EachBayAnswersAtItsAddressWithItsOwnIdentity) {
    const auto replies = bed_.Write("05 00 00 00 22 01");
    ASSERT_EQ(replies.size(), 1u);
    // The sender's address is 0x20 plus the bay number.
    EXPECT_EQ(Testing::Hex(replies[0])[5], std::byte{0x22});
    const ZORV_HardwareInfo info = WendrXInfoOf(replies[0]);
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 104000002u);
    // A bay reports the part number of its housing, not the name of its stage.
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("WENDRB\0\0", 8));
    EXPECT_EQ(Testing::ToHex(Testing::Hex(replies[0]).data() + 6 + 12, 6), "10 00 0C 01 01 00");
    EXPECT_STREQ(info.notes, "WENDRX Motor Channel");
    EXPECT_EQ(std::uint16_t{info.hardwareVersion}, 1u);
    // A bay counts itself as one channel, while the rack gives the number of its bays.
    EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 1u);

    const SimulatedDeviceInfo entry = Bay(2).GetDeviceInfo();
    EXPECT_EQ(+entry.deviceType, 1u);
    EXPECT_EQ(entry.description, "Benchtop Brushless Controller Channel");
    EXPECT_EQ(entry.partNumber, "WENDRB");
    EXPECT_EQ(entry.deviceString, "104000002");
    // The parent is named by the rack's serial number, the same text as the rack's own
    // deviceString.
    EXPECT_EQ(entry.parentDeviceString, std::optional<std::string>("103000001"));
}

TEST_F(SimulatedWendrXTest, ABayAnswersStatusAndLoopsAsItsFirmwareDoes) {
    // 0x0490 reaches the status updates and the universal status: two equal
    // replies.
    const auto status = bed_.Write("90 04 01 00 21 01");
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0], status[1]);
    // Six bytes written as hex with spaces take 6 * 3 - 1 = 17 characters, so this compares the
    // header alone.
    EXPECT_EQ(status[0].substr(0, 17), "91 04 0E 00 81 21");
    // The settled pair goes unanswered; scenario 2 in the normal request is
    // the settled set (VARNEA: proportional 0 against 35).
    EXPECT_THAT(bed_.Write("EA 04 01 02 21 01"), IsEmpty());
    const auto normal = bed_.Write("D5 04 01 01 21 01");
    const auto settled = bed_.Write("D5 04 01 02 21 01");
    ASSERT_EQ(normal.size(), 1u);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(normal[0].substr(0, 17), "D6 04 12 00 81 21");
    // Byte 10 of the packet starts at character 10 * 3 = 30. Before it come the header, the
    // channel word and the phase word, so these two bytes are the proportional value: 0x0023 = 35.
    EXPECT_EQ(normal[0].substr(30, 5), "23 00");
    EXPECT_EQ(settled[0].substr(30, 5), "00 00");
    // Updates start on 0x0011 and push the universal status.
    EXPECT_THAT(bed_.Write("11 00 00 00 21 01"), IsEmpty());
    // Taken before the tick, so that Since returns what the tick pushed and leaves out the earlier
    // replies.
    const std::size_t before = bed_.host.Count();
    ticks_->Tick();
    const auto pushed = bed_.Since(before);
    ASSERT_FALSE(pushed.empty());
    EXPECT_EQ(pushed[0].substr(0, 17), "91 04 0E 00 81 21");
}

TEST_F(SimulatedWendrXTest, ABayStoreKeepsWhatTheFirmwareKeeps) {
    auto& store = BayStore(1);
    EXPECT_EQ(+store.GetUniversalStatus().statusBits, 0x10000000u);
    EXPECT_EQ(store.GetChannelEnableState(), 2);
    // State 1 adds the top bit, 0x10000000 | 0x80000000 = 0x90000000, and state 2 takes it away
    // again; the lower bits stay as they are.
    store.SetChannelEnableState(1);
    EXPECT_EQ(+store.GetUniversalStatus().statusBits, 0x90000000u);
    EXPECT_EQ(store.GetChannelEnableState(), 1);
    store.SetChannelEnableState(2);
    EXPECT_EQ(+store.GetUniversalStatus().statusBits, 0x10000000u);

    // The stage's scenarios; a missing one reads zero until a set adds it.
    EXPECT_FALSE(store.CurrentLoopScenarioExists(0));
    EXPECT_TRUE(store.CurrentLoopScenarioExists(2));
    EXPECT_EQ(+store.GetCurrentLoopParams(0).integral, 0u);
    // Asked once more after the read, because a getter built on a map's operator[] would have
    // inserted the scenario.
    EXPECT_FALSE(store.CurrentLoopScenarioExists(0));
    store.SetCurrentLoopParams(2, {.phase = 0, .proportional = 11, .integral = 12, .integralLimit = 13,
                                   .integralDeadBand = 14, .feedForward = 15, .scalingFactor = 0.5f});
    // Written as 0 but read as 2: the phase is not taken from the host, while the proportional
    // value sent with it is.
    EXPECT_EQ(+store.GetCurrentLoopParams(2).phase, 2u);
    EXPECT_EQ(+store.GetCurrentLoopParams(2).proportional, 11u);
    EXPECT_FALSE(store.PositionLoopScenarioExists(0));
    EXPECT_EQ(+store.GetPositionLoopParams(0).proportional, 0u);
    // Copies scenario 1 into the absent scenario 4. The 300 read back cannot come from a missing
    // entry, which would give 0.
    store.SetPositionLoopParams(4, store.GetPositionLoopParams(1));
    EXPECT_EQ(+store.GetPositionLoopParams(4).proportional, 300u);

    // Limit switch 4 comes back as 1 and offset 1000 as 0, while the velocity 77 is kept: a field
    // the firmware fixes does not make the store reject the rest of the record.
    store.SetHomeParams({.direction = 1, .limitSwitch = 4, .velocity = 77, .offsetDistance = 1000});
    const ZORV_HomeParams home = store.GetHomeParams();
    EXPECT_EQ(+home.direction, 1u);
    EXPECT_EQ(+home.limitSwitch, 1u);
    EXPECT_EQ(+home.velocity, 77u);
    EXPECT_EQ(+home.offsetDistance, 0);
    // Read, changed and written back, so the fields not under test keep their present values. The
    // minimum velocity returns to 0 and the step size is taken.
    ZORV_JogParams jog = store.GetJogParams();
    jog.minVelocity = 500;
    jog.stepSize = 321;
    store.SetJogParams(jog);
    EXPECT_EQ(+store.GetJogParams().minVelocity, 0u);
    EXPECT_EQ(+store.GetJogParams().stepSize, 321);
    // Same pattern for the motor output: the bias 9 is dropped and the limit 100 kept.
    ZORV_MotorOutputParams motor = store.GetMotorOutputParams();
    motor.motorBias = 9;
    motor.motorLimit = 100;
    store.SetMotorOutputParams(motor);
    EXPECT_EQ(+store.GetMotorOutputParams().motorBias, 0u);
    EXPECT_EQ(+store.GetMotorOutputParams().motorLimit, 100u);
    store.SetGeneralMoveParams({.backlashDistance = -5});
    EXPECT_EQ(+store.GetGeneralMoveParams().backlashDistance, 0);
    // The profile stays 0 though 1 is sent, yet the jerk in the same record is stored.
    store.SetProfileModeParams({.profile = 1, .jerk = 1234, .reserved = {}});
    EXPECT_EQ(+store.GetProfileModeParams().profile, 0u);
    EXPECT_EQ(+store.GetProfileModeParams().jerk, 1234u);

    // The travel only narrows.
    ZORV_StageAxisParams axis = store.GetStageAxisParams();
    // Both bounds lie outside the present travel, -100 below 0 and 9000000 above 4400000, so
    // neither takes effect.
    axis.minPosition = -100;
    axis.maxPosition = 9000000;
    store.SetStageAxisParams(axis);
    EXPECT_EQ(+store.GetStageAxisParams().minPosition, 0);
    EXPECT_EQ(+store.GetStageAxisParams().maxPosition, 4400000);
    // 100 and 200 lie within 0 to 4400000, so this time both bounds are taken.
    axis.minPosition = 100;
    axis.maxPosition = 200;
    store.SetStageAxisParams(axis);
    EXPECT_EQ(+store.GetStageAxisParams().minPosition, 100);
    EXPECT_EQ(+store.GetStageAxisParams().maxPosition, 200);
    // The stage's full travel is kept apart from the narrowed bounds and does not shrink with
    // them.
    EXPECT_EQ(store.GetMaxPosition(), 4400000);
}

TEST_F(SimulatedWendrXTest, TheKnobMovesByFractionsOfTheTravelOrOfOneRevolution) {
    // With a travel of 4400000 the jog step is 1%, 44000, and the presets lie at 10%, 50% and 90%.
    const ZORV_LcdMoveParams linear = BayStore(1).GetLcdMoveParams();
    EXPECT_EQ(+linear.jogStepSize, 44000);
    EXPECT_EQ(+linear.presetPositions[0], 440000);
    EXPECT_EQ(+linear.presetPositions[1], 2200000);
    EXPECT_EQ(+linear.presetPositions[2], 3960000);
    EXPECT_EQ(+linear.acceleration, 13744);
    // Halved in whole numbers: 13421773 / 2 = 6710886, with the remainder dropped.
    EXPECT_EQ(+linear.maxVelocity, 13421773 / 2);
    // The same shares of one revolution, 3276800 counts: 1% is 32768, 10% is 327680, 50% is
    // 1638400 and 90% is 2949120.
    const ZORV_LcdMoveParams rotary = BayStore(2).GetLcdMoveParams();
    EXPECT_EQ(+rotary.jogStepSize, 32768);
    EXPECT_EQ(+rotary.presetPositions[0], 327680);
    EXPECT_EQ(+rotary.presetPositions[1], 1638400);
    EXPECT_EQ(+rotary.presetPositions[2], 2949120);
}

TEST(SimulatedWendrXRefusalTest, ABayWithoutAKnownStageRefusesTheWholeRack) {
    auto ticks = std::make_shared<SimulatedManualTickSource>();
    SimulationFactory factory(SimulatedControllerContext{ticks, nullptr});
    // Bay 1 is valid in each case, so the refusal has to come from bay 2, and it must stop the
    // rack as a whole and not just leave that bay out.
    const std::string varnea = WendrXBayEntry("104000001", 1, "VARNEA");
    // Stage names must match character by character: a space before or after VARNEA is enough to
    // make it unknown.
    for (const char* stage : {"GORVAA X Axis", "", " VARNEA", "VARNEA ", "VARNEF"}) {
        SCOPED_TRACE(stage);
        std::string refusal;
        EXPECT_EQ(factory.CreateSimulation(0, WendrXDescription("WENDRB", varnea + "," + WendrXBayEntry("104000002", 2, stage)),
                                           refusal),
                  nullptr);
        EXPECT_EQ(refusal, "unknown \"ActuatorType\" \"" + std::string(stage) + "\"");
    }
}

// A bay destroyed while its engine moves its stage on the real timer stops
// the engine and the status updates before any responder goes.
TEST(SimulatedWendrXLifetimeTest, RacksDestroyedWhileTheirBaysMoveEndCleanly) {
    // Runs the race between destruction and timer again with a new bed, timer and rack in each
    // round.
    for (int round = 0; round < 3; ++round) {
        Testing::SimulatedFeatureBed bed;
        auto ticks = std::make_shared<SimulatedTimerTickSource>(std::chrono::milliseconds(1));
        SimulationFactory factory(SimulatedControllerContext{ticks, bed.log});
        std::string refusal;
        auto rack = factory.CreateSimulation(0, WendrBTwoBays, refusal);
        ASSERT_NE(rack, nullptr) << refusal;
        // The rack itself stays off the stream, since the packets below are addressed to the bays.
        for (const auto& [key, child] : rack->GetLogicalChildren()) {
            child->SetDataStream(bed.stream);
        }
        // Refers to an object inside the rack, so it must not be used after the reset that ends
        // the round.
        auto& bay = dynamic_cast<SimulatedWendrXLogicalChannel&>(*rack->GetLogicalChildren().at(1));
        // Status updates on, then a forward jog on each bay.
        bed.Write("11 00 00 00 21 01");
        bed.Write("11 00 00 00 22 01");
        bed.Write("6A 04 01 01 21 01");
        bed.Write("6A 04 01 01 22 01");
        // The time limit turns a stage that never moves into a failed check below, where the loop
        // would otherwise run forever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // A position other than 0 proves that the engine of bay 1 is running; without this wait
        // the rack could be gone before the first step. Bay 2 jogs as well but is not waited for.
        while (bay.GetStore().GetUniversalStatus().position == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_NE(+bay.GetStore().GetUniversalStatus().position, 0);
        // Lets go of the rack soon after the first movement is seen. The bed and the tick source
        // are declared earlier in the round and are still there.
        rack.reset();
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
