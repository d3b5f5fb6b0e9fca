// The simulated universal motor controller built by the factory with two
// brushless channels, on a hand-driven tick source: what each channel
// reports, how its store keeps what the host writes, and the creations the
// factory refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "simulation/devices/simulatedrackunit.h"
#include "simulation/devices/simulatedwybxbrushlesslogicalchannel.h"
#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

using ::testing::HasSubstr;

// Pastes the entries between the brackets as they stand, so the caller supplies the commas and may
// also pass a wrong number of entries, as the refusal test does. The unit's serial number is fixed
// at 121000001.
std::string WybXDescription(const std::string& channels) {
    return R"({"PartNumber": "WYBX", "SerialNumber": 121000001, "Channels": [)" + channels + "]}";
}

// The serial number is text here but a number in the JSON, as it is written without quotes. The
// stage is quoted unchanged, so stray spaces reach the factory.
std::string WybXEntry(const std::string& serial, int bay, const std::string& stage) {
    return R"({"SerialNumber": )" + serial + R"(, "BayNumber": )" + std::to_string(bay) + R"(, "ActuatorType": ")" +
           stage + "\"}";
}

// Both serial numbers begin with 126, one of the two beginnings, 126 and 127, that the factory's
// refusal text names.
const std::string WybXTwoChannels =
    WybXDescription(WybXEntry("126000001", 1, "VARNEA") + "," + WybXEntry("126000002", 2, "GORVAA X AXIS"));

class SimulatedWybXChannelTest : public ::testing::Test {
protected:
    // Attaches the two channels but not the unit, so 0x21 and 0x22 answer on the stream while the
    // unit is read through its object. A refused creation is fatal and keeps the test body from
    // running.
    void SetUp() override {
        unit_ = Create(WybXTwoChannels);
        ASSERT_NE(unit_, nullptr) << refusal_;
        for (const auto& [key, child] : unit_->GetLogicalChildren()) {
            child->SetDataStream(bed_.stream);
        }
    }

    // Gives null and the reason in refusal_ when the description is refused. The reason is cleared
    // first so that it cannot stem from an earlier call.
    std::shared_ptr<ISimulatedQelDevice> Create(const std::string& description) {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        refusal_.clear();
        return factory.CreateSimulation(0, description, refusal_);
    }
    // The keys run from 1, and at throws for a key that is absent, just as the reference cast does
    // for a channel of another type.
    SimulatedWybXBrushlessLogicalChannel& Channel(std::uint16_t key) {
        return dynamic_cast<SimulatedWybXBrushlessLogicalChannel&>(*unit_->GetLogicalChildren().at(key));
    }
    SimulatedWybXBrushlessLogicalChannelStateStore& Store(std::uint16_t key) { return Channel(key).GetStore(); }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::string refusal_;
    std::shared_ptr<ISimulatedQelDevice> unit_;
};

TEST_F(SimulatedWybXChannelTest, EachChannelAnswersAtItsBayAddressWithItsOwnIdentity) {
    ASSERT_NE(unit_, nullptr) << refusal_;
    EXPECT_EQ(+unit_->GetDeviceInfo().deviceType, 20u);
    auto& unit = dynamic_cast<SimulatedRackUnit&>(*unit_);
    EXPECT_EQ(unit.Store().GetRackBaysOccupied(), (std::vector<ZORV_RackBayNumber>{0, 1}));
    // The whole controller answers for one variant.
    EXPECT_EQ(Channel(1).Variant().get(), &unit.Variant());
    // Addresses are compared, so a separate variant with the same contents would not pass.
    EXPECT_EQ(Channel(2).Variant().get(), &unit.Variant());

    const auto replies = bed_.Write("05 00 00 00 22 01");
    ASSERT_EQ(replies.size(), 1u);
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    ASSERT_EQ(reply.size(), 6u + 84u);
    EXPECT_EQ(reply[5], std::byte{0x22});
    ZORV_HardwareInfo info{};
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 126000002u);
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("WYBX\0\0\0\0", 8));
    // These bytes repeat the unit's own type and firmware version; the notes and the channel count
    // below are what differ.
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 12, 6), "10 00 01 00 01 00");  // type 16, firmware 1.0.1
    EXPECT_STREQ(info.notes, "WybXBrushless Motor Channel");
    EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 1u);

    const SimulatedDeviceInfo entry = Channel(1).GetDeviceInfo();
    EXPECT_EQ(+entry.deviceType, 21u);
    EXPECT_EQ(entry.description, "Benchtop Brushless Controller Channel");
    EXPECT_EQ(entry.partNumber, "WYBX");
    EXPECT_EQ(entry.deviceString, "126000001");
    // The channel names its unit by serial number, the one WybXDescription writes into the text.
    EXPECT_EQ(entry.parentDeviceString, std::optional<std::string>("121000001"));
}

TEST_F(SimulatedWybXChannelTest, TheChannelStatusAndItsUniversalViewMoveTogether) {
    auto& store = Store(1);
    EXPECT_EQ(+store.GetWybornStatus().statusBits, 0x10000000u);
    EXPECT_EQ(store.GetChannelEnableState(), 2);
    // Sets the top bit, 0x10000000 | 0x80000000 = 0x90000000, in the channel's own status alone.
    // Code that reads the universal status right after enabling still sees the old bits.
    store.SetChannelEnableState(1);
    EXPECT_EQ(+store.GetWybornStatus().statusBits, 0x90000000u);
    EXPECT_EQ(+store.GetUniversalStatus().statusBits, 0x10000000u);  // until the next status write
    EXPECT_EQ(store.GetChannelEnableState(), 1);
    // A universal write replaces the channel status too. The one position fills both position and
    // encoder count, and as 0x10000400 lacks the top bit, the enabling from above is gone.
    store.SetUniversalStatus({.position = 1000, .velocity = 3, .motorCurrent = 4, .statusBits = 0x10000400u});
    const ZORV_WybornStatus channel = store.GetWybornStatus();
    EXPECT_EQ(+channel.position, 1000);
    EXPECT_EQ(+channel.encoderCount, 1000);
    EXPECT_EQ(+channel.velocity, 3);
    EXPECT_EQ(+channel.motorCurrent, 4);
    EXPECT_EQ(+channel.statusBits, 0x10000400u);
    // The other way round, position 7 and encoder count 9 differ on purpose: the universal status
    // must take its position from the first.
    store.SetWybornStatus({.position = 7, .encoderCount = 9, .velocity = 1, .motorCurrent = 2, .statusBits = 0x90000000u});
    EXPECT_EQ(+store.GetUniversalStatus().position, 7);
    EXPECT_EQ(+store.GetUniversalStatus().statusBits, 0x90000000u);
}

TEST_F(SimulatedWybXChannelTest, TheStoreKeepsWhatTheFirmwareKeeps) {
    auto& store = Store(1);
    // The host's set (scenario 0) and the stage's two; a new scenario is added.
    EXPECT_TRUE(store.CurrentLoopScenarioExists(0));
    EXPECT_EQ(+store.GetCurrentLoopParams(0).proportional, 35u);
    EXPECT_EQ(+store.GetCurrentLoopParams(2).proportional, 0u);
    EXPECT_FALSE(store.CurrentLoopScenarioExists(5));
    EXPECT_EQ(+store.GetCurrentLoopParams(5).integral, 0u);
    // The read before must not have added the scenario, or the set below would prove nothing.
    EXPECT_FALSE(store.CurrentLoopScenarioExists(5));
    store.SetCurrentLoopParams(5, {.phase = 0, .proportional = 11, .integral = 12, .integralLimit = 13,
                                   .integralDeadBand = 14, .feedForward = 15, .scalingFactor = 0.5f});
    ASSERT_TRUE(store.CurrentLoopScenarioExists(5));
    // Sent as 0 and read as 2, so the phase is the store's own, while the feed forward is taken as
    // sent.
    EXPECT_EQ(+store.GetCurrentLoopParams(5).phase, 2u);
    EXPECT_EQ(+store.GetCurrentLoopParams(5).feedForward, 15u);
    EXPECT_FALSE(store.PositionLoopScenarioExists(0));
    EXPECT_EQ(+store.GetPositionLoopParams(3).proportional, 300u);

    // The backlash is cut off at zero rather than fixed there: -5 becomes 0, but the 5 written
    // next is kept.
    store.SetGeneralMoveParams({.backlashDistance = -5});
    EXPECT_EQ(+store.GetGeneralMoveParams().backlashDistance, 0);
    store.SetGeneralMoveParams({.backlashDistance = 5});
    EXPECT_EQ(+store.GetGeneralMoveParams().backlashDistance, 5);

    // Profile 2 and the reserved bytes come back as zeros, and the jerk from the same record is
    // stored.
    store.SetProfileModeParams({.profile = 2, .jerk = 1234, .reserved = {1, 2, 3, 4}});
    EXPECT_EQ(+store.GetProfileModeParams().profile, 0u);
    EXPECT_EQ(+store.GetProfileModeParams().jerk, 1234u);
    EXPECT_EQ(+store.GetProfileModeParams().reserved[0], 0u);

    ZORV_StageAxisParams axis = store.GetStageAxisParams();
    // None of the three changes takes effect: the two bounds would widen the travel of 0 to
    // 4400000, and the counts per unit stay at 20000 whatever is sent.
    axis.minPosition = -100;
    axis.maxPosition = 9000000;
    axis.countsPerUnit = 1;
    store.SetStageAxisParams(axis);
    EXPECT_EQ(+store.GetStageAxisParams().minPosition, 0);
    EXPECT_EQ(+store.GetStageAxisParams().maxPosition, 4400000);
    EXPECT_EQ(+store.GetStageAxisParams().countsPerUnit, 20000u);
    // A range inside the present one is accepted, even though axis still carries the counts per
    // unit of 1 from before.
    axis.minPosition = 100;
    axis.maxPosition = 200;
    store.SetStageAxisParams(axis);
    EXPECT_EQ(+store.GetStageAxisParams().minPosition, 100);
    EXPECT_EQ(+store.GetStageAxisParams().maxPosition, 200);
}

TEST_F(SimulatedWybXChannelTest, TheKnobMovesByFractionsOfTheTravelOrOfOneRevolution) {
    // The jog step is 1% of the travel of 4400000, and the presets are 10%, 50% and 90% of it.
    const ZORV_LcdMoveParams linear = Store(1).GetLcdMoveParams();
    EXPECT_EQ(+linear.jogStepSize, 44000);
    EXPECT_EQ(+linear.presetPositions[0], 440000);
    EXPECT_EQ(+linear.presetPositions[1], 2200000);
    EXPECT_EQ(+linear.presetPositions[2], 3960000);
    // Whole-number division: half of 13421773 is 6710886, with the remainder dropped.
    EXPECT_EQ(+linear.maxVelocity, 13421773 / 2);
    EXPECT_EQ(+linear.acceleration, 13744);

    auto rotary = Create(WybXDescription(WybXEntry("126000003", 1, "BREVIA") + "," +
                                         WybXEntry("126000004", 2, "VARNEC/M")));
    ASSERT_NE(rotary, nullptr) << refusal_;
    // The reference is valid as long as rotary is. This second unit is never attached to the
    // stream, so it does not disturb the fixture's channels.
    auto& channel = dynamic_cast<SimulatedWybXBrushlessLogicalChannel&>(*rotary->GetLogicalChildren().at(1));
    const ZORV_LcdMoveParams knob = channel.GetStore().GetLcdMoveParams();
    // One revolution is 3276800 counts, and 1% of it is 32768; the presets follow at 10%, 50% and
    // 90%.
    EXPECT_EQ(+knob.jogStepSize, 32768);
    EXPECT_EQ(+knob.presetPositions[0], 327680);
    EXPECT_EQ(+knob.presetPositions[1], 1638400);
    EXPECT_EQ(+knob.presetPositions[2], 2949120);
    // Half of 64803440 is 32401720, so the knob's speed depends on the stage as well.
    EXPECT_EQ(+knob.maxVelocity, 64803440 / 2);
}

TEST_F(SimulatedWybXChannelTest, AnswersTheHostsCurrentLoopRequestAndPushesTheChannelStatus) {
    // Scenario 0, as the host's channel asks for it.
    const auto loop = bed_.Write("D5 04 01 00 21 01");
    ASSERT_EQ(loop.size(), 1u);
    // The first 17 characters are the six header bytes. The length 0x12 = 18 is that of the data,
    // and 81 21 says that channel 0x21 answers the host.
    EXPECT_EQ(loop[0].substr(0, 17), "D6 04 12 00 81 21");
    EXPECT_THAT(bed_.Write("EA 04 01 02 21 01"), ::testing::IsEmpty());
    // Updates start on 0x0013 and push the 16-byte status (after the channel
    // word) as 0x0494.
    EXPECT_THAT(bed_.Write("13 00 00 00 21 01"), ::testing::IsEmpty());
    // Remembers the total before the tick, so the replies to the writes above do not count as
    // pushed.
    const std::size_t before = bed_.host.Count();
    ticks_->Tick();
    const auto pushed = bed_.Since(before);
    ASSERT_FALSE(pushed.empty());
    // 0x12 = 18 is the two-byte channel word plus 16 bytes of status, four more than in the
    // universal status message, whose length is 14: the encoder count makes the difference.
    EXPECT_EQ(pushed[0].substr(0, 17), "94 04 12 00 81 21");
}

TEST(SimulatedWybXRefusalTest, TheFactoryRefusesWhatCannotBeBuilt) {
    auto ticks = std::make_shared<SimulatedManualTickSource>();
    SimulationFactory factory(SimulatedControllerContext{ticks, nullptr});
    const std::string varnea = WybXEntry("126000001", 1, "VARNEA");
    // refusal is just a part of the expected text, looked for with HasSubstr, so the wording
    // around it may change.
    struct Case {
        std::string description;
        const char* refusal;
    };
    // VARNED is accepted in a WENDRC rack but not here, so each controller has its own set of
    // stages. The bare serial number 126 is refused with the same text as 128000002: the leading
    // digits alone do not suffice. In the last case the three entries have known stages, and their
    // number is what fails.
    const std::vector<Case> cases = {
        {WybXDescription(varnea + "," + WybXEntry("126000002", 2, "VARNED")), "unknown \"ActuatorType\" \"VARNED\""},
        {WybXDescription(varnea + "," + WybXEntry("126000002", 2, "VARNELE")), "\"VARNELE\""},
        {WybXDescription(varnea + "," + WybXEntry("126000002", 2, "GORVAA X Axis")), "\"GORVAA X Axis\""},
        {WybXDescription(varnea + "," + WybXEntry("126000002", 2, " VARNEA")), "\" VARNEA\""},
        {WybXDescription(varnea + "," + WybXEntry("126000002", 2, "")), "unknown \"ActuatorType\" \"\""},
        {WybXDescription(varnea + "," + WybXEntry("128000002", 2, "VARNEA")), "begins with neither 126 nor 127"},
        {WybXDescription(varnea + "," + WybXEntry("126", 2, "VARNEA")), "begins with neither 126 nor 127"},
        {WybXDescription(varnea + "," + WybXEntry("126000002", 2, "VARNEA") + "," +
                         WybXEntry("126000003", 3, "VARNEA")),
         "must be an array of 2 entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // New for each case, so a text left by the case before cannot satisfy the check.
        std::string refusal;
        EXPECT_EQ(factory.CreateSimulation(0, c.description, refusal), nullptr);
        EXPECT_THAT(refusal, HasSubstr(c.refusal));
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
