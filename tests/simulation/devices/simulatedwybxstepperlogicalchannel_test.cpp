// A stepper channel of the simulated universal motor controller, built by
// the factory beside a brushless channel, on a hand-driven tick source:
// what it starts from, how its store keeps what the host writes, and what
// it answers on the wire.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "protocol/commandids.h"
#include "protocol/parametermessageset.h"
#include "protocol/qelprocessorkey.h"
#include "simulation/devices/simulatedwybxstepperlogicalchannel.h"
#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

// Bay 1 holds a brushless VARNEA channel and bay 2 the stepper under test, so the factory has to
// tell the two kinds apart within one unit. The actuator type is pasted into the JSON unescaped,
// so callers must pass text without quotes or backslashes.
std::string WybXStepperDescription(const std::string& actuatorType) {
    return R"({"PartNumber": "WYBX", "SerialNumber": 121000001, "Channels": [)"
           R"({"SerialNumber": 126000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
           R"({"SerialNumber": 127000001, "BayNumber": 2, "ActuatorType": ")" +
           actuatorType + "\"}]}";
}

class SimulatedWybXStepperChannelTest : public ::testing::Test {
protected:
    // Only the channels get the stream, so requests in these tests go to a bay address such as
    // 0x22. ASSERT macros cannot be used in a constructor, so a refused build just leaves unit_
    // null and each test checks it first.
    SimulatedWybXStepperChannelTest() {
        unit_ = Create("VELMOH");
        if (unit_) {
            for (const auto& [key, child] : unit_->GetLogicalChildren()) {
                child->SetDataStream(bed_.stream);
            }
        }
    }

    // Also called by tests that need a second unit. The refusal text is cleared first, so that a
    // message printed by a failing assertion belongs to this call. The tick source is shared with
    // the fixture, which lets a test drive a device after the factory is gone.
    std::shared_ptr<ISimulatedQelDevice> Create(const std::string& actuatorType) {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        refusal_.clear();
        return factory.CreateSimulation(0, WybXStepperDescription(actuatorType), refusal_);
    }
    // Children are keyed by bay number, so 2 is the stepper's bay in the description. The cast is
    // to a reference: a channel of another type throws std::bad_cast and fails the test instead of
    // yielding a null pointer.
    static SimulatedWybXStepperLogicalChannel& Stepper(ISimulatedQelDevice& unit) {
        return dynamic_cast<SimulatedWybXStepperLogicalChannel&>(*unit.GetLogicalChildren().at(2));
    }
    // Needs a unit that was built; call it only after the test has asserted that unit_ is not
    // null.
    SimulatedWybXStepperLogicalChannelStateStore& Store() { return Stepper(*unit_).GetStore(); }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::string refusal_;
    // Declared last, so the fixture lets go of its unit before the tick source and the bed that
    // the unit was built on.
    std::shared_ptr<ISimulatedQelDevice> unit_;
};

TEST_F(SimulatedWybXStepperChannelTest, AnyActuatorTypeBuildsTheChannelCarryingVelmoh) {
    ASSERT_NE(unit_, nullptr) << refusal_;
    // Wrong case, empty text and the name of a brushless actuator all end in the same axis record:
    // product 177 with 20480000 steps of travel.
    for (const char* text : {"velmoh", "", "VARNEA"}) {
        SCOPED_TRACE(text);
        auto other = Create(text);
        ASSERT_NE(other, nullptr) << refusal_;
        // The unary plus turns the field into a plain promoted value, so the assertion binds no
        // reference to the record's member and an 8-bit field prints as a number, not a character.
        EXPECT_EQ(+Stepper(*other).GetStore().GetStageAxisParams().stageProductId, 177u);
        EXPECT_EQ(Stepper(*other).GetStore().GetMaxPosition(), 20480000);
    }
}

TEST_F(SimulatedWybXStepperChannelTest, ReportsItsIdentityAtItsBayAddress) {
    ASSERT_NE(unit_, nullptr) << refusal_;
    const SimulatedDeviceInfo entry = Stepper(*unit_).GetDeviceInfo();
    EXPECT_EQ(+entry.family, 0u);
    // The device list and the wire use different type numbers for the same channel: 22 here, 16 in
    // the hardware information below.
    EXPECT_EQ(+entry.deviceType, 22u);
    EXPECT_EQ(entry.description, "Benchtop Stepper Controller Channel");
    EXPECT_EQ(entry.partNumber, "WYBX");
    EXPECT_EQ(entry.deviceString, "127000001");
    EXPECT_EQ(entry.parentDeviceString, std::optional<std::string>("121000001"));

    const auto replies = bed_.Write("05 00 00 00 22 01");
    ASSERT_EQ(replies.size(), 1u);
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    // Fatal on purpose, since the memcpy below reads a whole record from behind the 6-byte header.
    ASSERT_EQ(reply.size(), 6u + 84u);
    ZORV_HardwareInfo info{};
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 127000001u);
    // The length is given on both sides so that the zero padding is compared too; a string built
    // from the literal alone would stop at its first zero byte.
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("WYBX\0\0\0\0", 8));
    // Offset 12 skips the 4-byte serial number and the 8-byte part number. The type is sent low
    // byte first, so 10 00 is 0x0010, or 16.
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 12, 6), "10 00 01 00 01 00");  // type 16, firmware 1.0.1
    EXPECT_STREQ(info.notes, "WybX Stepper Motor Channel");
    EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 1u);
}

TEST_F(SimulatedWybXStepperChannelTest, StartsFromTheFirmwareAndActuatorValues) {
    ASSERT_NE(unit_, nullptr) << refusal_;
    auto& store = Store();
    const ZORV_WybornStatus status = store.GetWybornStatus();
    EXPECT_EQ(+status.position, 2000);
    EXPECT_EQ(+status.encoderCount, 2000);
    EXPECT_EQ(+status.velocity, 2000);
    EXPECT_EQ(+status.motorCurrent, 0);
    EXPECT_EQ(+status.statusBits, 0x10000000u);
    // The universal status must agree with the Wyborn status on the start position, since a host
    // may read either.
    EXPECT_EQ(+store.GetUniversalStatus().position, 2000);
    EXPECT_EQ(store.GetChannelEnableState(), 2);
    EXPECT_EQ(+store.GetMoveAbsoluteParams().position, 300);
    EXPECT_EQ(+store.GetMoveRelativeParams().distance, 5000);
    EXPECT_EQ(+store.GetPowerParams().restFactor, 75u);
    EXPECT_EQ(+store.GetPowerParams().moveFactor, 100u);
    const ZORV_StepperLoopParams loop = store.GetStepperLoopParams();
    EXPECT_EQ(+loop.loopMode, 1u);
    EXPECT_EQ(+loop.outputClip, 0);
    EXPECT_EQ(+loop.microstepsPerEncoderCount, 0);
    EXPECT_EQ(+store.GetBowIndex(), 0u);
    EXPECT_EQ(+store.GetDigitalOutputs(), 0u);
    EXPECT_EQ(store.GetEncoderCounter(), 0);
    EXPECT_EQ(+store.GetPositionTriggerEnableState(), 2u);
    EXPECT_EQ(+store.GetProfileModeParams().jerk, 1u);
    EXPECT_EQ(+store.GetVelocityParams().maxVelocity, 439746560u);
    EXPECT_EQ(+store.GetJogParams().acceleration, 2253u);
    EXPECT_EQ(+store.GetIoTriggerParams().triggerOutMode, 10u);
    // The knob's acceleration and velocity are the firmware's; its steps are
    // fractions of the 50 mm travel.
    const ZORV_LcdMoveParams knob = store.GetLcdMoveParams();
    EXPECT_EQ(+knob.acceleration, 90120);
    EXPECT_EQ(+knob.maxVelocity, 439746560);
    // Of 20480000 steps, the jog step is 1/100 (0.5 mm) and the presets are 1/10, 1/2 and 9/10 (5,
    // 25 and 45 mm). A change to the axis travel therefore changes these four numbers as well.
    EXPECT_EQ(+knob.jogStepSize, 204800);
    EXPECT_EQ(+knob.presetPositions[0], 2048000);
    EXPECT_EQ(+knob.presetPositions[1], 10240000);
    EXPECT_EQ(+knob.presetPositions[2], 18432000);
    EXPECT_FALSE(store.GetHasRotaryActuator());
}

// Stored as written, read back times 2048 × 0.138889108, truncated and
// held at the 32-bit ends.
TEST_F(SimulatedWybXStepperChannelTest, TheEncoderCounterReadsBackScaledAndSaturates) {
    ASSERT_NE(unit_, nullptr) << refusal_;
    struct Case {
        std::int32_t written;
        std::int32_t read;
    };
    // The factor is about 284.4449, so 1000 gives 284444.89 and reads 284444, where rounding would
    // give 284445. The negative case shows that the cut is toward zero, not downward. Writes
    // beyond roughly 7.55 million in either direction no longer fit 32 bits and read back as the
    // limit.
    for (const Case c : {Case{1000, 284444}, Case{-1000, -284444}, Case{0, 0}, Case{1, 284},
                         Case{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
                         Case{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()}}) {
        SCOPED_TRACE(c.written);
        Store().SetEncoderCounter(c.written);
        EXPECT_EQ(Store().GetEncoderCounter(), c.read);
    }
}

TEST_F(SimulatedWybXStepperChannelTest, TheStoreKeepsWhatTheFirmwareKeeps) {
    ASSERT_NE(unit_, nullptr) << refusal_;
    auto& store = Store();
    store.SetBowIndex(7);
    EXPECT_EQ(+store.GetBowIndex(), 7u);
    store.SetDigitalOutputs(0x0F);
    EXPECT_EQ(+store.GetDigitalOutputs(), 0x0Fu);
    store.SetPowerParams({.restFactor = 10, .moveFactor = 90});
    EXPECT_EQ(+store.GetPowerParams().restFactor, 10u);
    EXPECT_EQ(+store.GetPowerParams().moveFactor, 90u);
    ZORV_StepperLoopParams loop{};
    loop.loopMode = 2;
    loop.outputClip = 61439;
    // Reserved bytes are part of what this record keeps, so a host gets back the same bytes it
    // wrote.
    loop.reserved[7] = 9;
    store.SetStepperLoopParams(loop);
    EXPECT_EQ(+store.GetStepperLoopParams().outputClip, 61439);
    EXPECT_EQ(+store.GetStepperLoopParams().reserved[7], 9u);

    // One current-loop set, under the host's scenario 0; another scenario
    // reads zero and is not added by the read.
    EXPECT_TRUE(store.CurrentLoopScenarioExists(0));
    EXPECT_EQ(+store.GetCurrentLoopParams(0).proportional, 20u);
    for (const ZORV_CurrentLoopScenario missing : {ZORV_CurrentLoopScenario{1}, ZORV_CurrentLoopScenario{2}}) {
        // The read comes before the existence check on purpose: a lookup that inserted a default
        // entry, as operator[] on a map does, would be caught by the next line.
        EXPECT_EQ(+store.GetCurrentLoopParams(missing).integral, 0u);
        EXPECT_FALSE(store.CurrentLoopScenarioExists(missing));
    }
    store.SetCurrentLoopParams(0, {.phase = 0, .proportional = 11, .integral = 12, .integralLimit = 13,
                                   .integralDeadBand = 0, .feedForward = 15, .scalingFactor = 0.5f});
    // The phase is not taken from the write: 0 was sent and 2 is read, while the proportional gain
    // of the same write is kept.
    EXPECT_EQ(+store.GetCurrentLoopParams(0).phase, 2u);
    EXPECT_EQ(+store.GetCurrentLoopParams(0).proportional, 11u);

    store.SetGeneralMoveParams({.backlashDistance = -5});
    // A negative backlash distance does not reach the store; it reads back as 0.
    EXPECT_EQ(+store.GetGeneralMoveParams().backlashDistance, 0);
    store.SetProfileModeParams({.profile = 2, .jerk = 1234, .reserved = {1, 2, 3, 4}});
    // Only the jerk of this write survives: profile 2 still reads 0, while 1234 is kept.
    EXPECT_EQ(+store.GetProfileModeParams().profile, 0u);
    EXPECT_EQ(+store.GetProfileModeParams().jerk, 1234u);
    // The record's travel (1 to 1) can only be narrowed.
    ZORV_StageAxisParams axis = store.GetStageAxisParams();
    // Both new ends lie outside the present range of 1 to 1, so each would widen it and neither is
    // taken. Starting from the stored record leaves its other fields as they were.
    axis.minPosition = -100;
    axis.maxPosition = 9000000;
    store.SetStageAxisParams(axis);
    EXPECT_EQ(+store.GetStageAxisParams().minPosition, 1);
    EXPECT_EQ(+store.GetStageAxisParams().maxPosition, 1);
}

TEST_F(SimulatedWybXStepperChannelTest, AnswersTheStepperMessagesAndPushesTheChannelStatus) {
    ASSERT_NE(unit_, nullptr) << refusal_;
    // Stepper loop (34 bytes after the channel word), phase powers, bow
    // index and encoder counter, each at the channel's bay address 0x22.
    const auto loop = bed_.Write("2A 05 01 00 22 01");
    ASSERT_EQ(loop.size(), 1u);
    // The first 23 characters are eight bytes: the header and the channel word. The length 0x24 is
    // 36, the channel word plus 34 bytes of parameters, and 0x81 is the host address 0x01 with the
    // bit that announces a data packet.
    EXPECT_EQ(loop[0].substr(0, 23), "2B 05 24 00 81 22 01 00");
    EXPECT_EQ(Testing::Hex(loop[0]).size(), 6u + 36u);
    // 4B 00 and 64 00 are the starting rest and move factors, 75 and 100.
    EXPECT_EQ(bed_.Write("27 04 01 00 22 01"), (std::vector<std::string>{"28 04 06 00 81 22 01 00 4B 00 64 00"}));
    EXPECT_EQ(bed_.Write("F5 04 01 00 22 01"), (std::vector<std::string>{"F6 04 04 00 81 22 01 00 00 00"}));
    Store().SetEncoderCounter(1000);
    // The wire carries the scaled value, not the written one: 1000 reads as 284444, which is
    // 0x0004571C and goes out as 1C 57 04 00.
    EXPECT_EQ(bed_.Write("0A 04 01 00 22 01"), (std::vector<std::string>{"0B 04 06 00 81 22 01 00 1C 57 04 00"}));
    // Scenario 0, as the host's channel asks for it.
    const auto current = bed_.Write("D5 04 01 00 22 01");
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0].substr(0, 17), "D6 04 12 00 81 22");
    // Updates start on 0x0013 and push the 16-byte status as 0x0494.
    EXPECT_THAT(bed_.Write("13 00 00 00 22 01"), ::testing::IsEmpty());
    // Counted after the start request and before the tick, so that only what the tick pushes is
    // looked at.
    const std::size_t before = bed_.host.Count();
    ticks_->Tick();
    const auto pushed = bed_.Since(before);
    ASSERT_FALSE(pushed.empty());
    EXPECT_EQ(pushed[0].substr(0, 17), "94 04 12 00 81 22");
}


// 35 responders, each once; the stepper's own records answered by theirs,
// the brushless-only ones and the actuator type by none.
TEST_F(SimulatedWybXStepperChannelTest, ItsTableAnswersTheStepperRecordsAndNotTheBrushlessOnes) {
    ASSERT_NE(unit_, nullptr) << refusal_;
    const SimulatedQelDeviceFeatureGroup& responders = Stepper(*unit_).Responders();
    ASSERT_EQ(responders.Responders().size(), 35u);
    std::set<std::string_view> names;
    for (const auto& responder : responders.Responders()) {
        // The second member of the insert result is false for a name already in the set, so a
        // responder listed twice fails under its own name.
        EXPECT_TRUE(names.insert(responder.name).second) << responder.name;
    }
    using StepperKey = MotionControl::Devices::QelProcessorKey;
    namespace StepperSets = Protocol::Qel::HostControllerProtocol::ParameterMessageSets;
    struct Case {
        std::uint16_t id;
        std::vector<std::string_view> answering;
    };
    const std::vector<Case> cases = {
        {0x052A, {"stepper loop parameters"}}, {0x0529, {"stepper loop parameters"}},
        {0x0427, {"phase powers"}},            {0x04F5, {"bow index"}},
        {0x040A, {"encoder counter"}},         {0x0214, {"digital outputs"}},
        {StepperSets::MotorOutputParams.requestId, {}},
        {StepperSets::PositionLoopParams.requestId, {}},
        {StepperSets::TrackSettleParams.requestId, {}},
        {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_SET_ACTUATORTYPE, {}},
    };
    for (const Case& c : cases) {
        // The whole list is compared, so a second responder on the same key fails just as a
        // missing one does. An empty list means that nothing on this channel takes the message.
        EXPECT_EQ(responders.Answering(StepperKey(c.id, 0)), c.answering) << std::hex << c.id;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
