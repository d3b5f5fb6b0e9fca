// The inertial stage controllers' own parameter blocks: each on the
// parameter-feature suite, then what each adds (the closed loop's channel
// word, the amplifier's cut mode, the read-only home block, the network's
// dotted texts, the trigger mode's two faces and the trigger gains' floats).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/piezoinertialmotor/abnormalmovedetectionparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/amplifieroutputparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/closedloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/closedloopparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/ethernetparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/externaltriggerconfigdevicefeature.h"
#include "devices/features/piezoinertialmotor/externaltriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/homeparamsdevicefeature.h"
#include "protocol/submessageqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/testmodule.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Testing::ParameterSuite {
namespace {

using namespace Devices::Features::PiezoInertialMotor;

// Takes the case by value, fills in the sub-message id and hands it back, so that each block below
// can be written as one expression inside the list.
FeatureCase StageBlockCase(FeatureCase c, std::uint16_t subMessageId) {
    c.subMessageId = subMessageId;
    return c;
}

// In each row with settings the offsets and widths fill the record: five times 4 bytes make the
// closed loop's 20, and 2 + 3 * 4 make the network's 14. The home block has a size of 12 but no
// settings at all. Empty braces in place of the limits mean that the setting has no range.
std::vector<FeatureCase> InertialStageCases() {
    // Stands for a setting without named values. Two settings have names instead: the abnormal
    // move detection and the address assignment mode.
    const DiscreteValues none{};
    return {
        StageBlockCase({"ClosedLoop",
                        SubmessageMaker<ClosedLoopParamsDeviceFeature>(),
                        0x08C0, 0x08C1, 0x08C2, 20, 66, "Get_PZMOT_ClosedParams",
                        {{"move.maxVelocity", 0, 4, false, 0, 20000000, false, "Move|Maximum Velocity", 2, 8, none},
                         {"controlLoops.position.proportional", 4, 4, false, 0, 32767, false,
                          "Control Loops|Position|Proportional", 9, 0, none},
                         {"controlLoops.position.integral", 8, 4, false, 0, 32767, false,
                          "Control Loops|Position|Integral", 9, 0, none},
                         {"controlLoops.position.derivative", 12, 4, false, 0, 32767, false,
                          "Control Loops|Position|Derivative", 9, 0, none},
                         {"move.acceleration", 16, 4, false, 0, 1000000000, false, "Move|Acceleration", 3, 9, none}},
                        {"move.maxVelocity", "controlLoops.position.proportional", "controlLoops.position.integral",
                         "controlLoops.position.derivative", "move.acceleration"}},
                       0x39),
        StageBlockCase({"ClosedLoopMove",
                        SubmessageMaker<ClosedLoopMoveParamsDeviceFeature>(),
                        0x08C0, 0x08C1, 0x08C2, 4, 65, "Get_PZMOT_ClosedMoveParams",
                        {{"move.presetClosedLoopPosition", 0, 4, true, -1000000, 1000000, false,
                          "Move|Preset Closed Loop Position", 1, 7, none}},
                        {"move.presetClosedLoopPosition"}},
                       0x47),
        StageBlockCase({"AmplifierOutput",
                        SubmessageMaker<AmplifierOutputParamsDeviceFeature>(),
                        0x08C0, 0x08C1, 0x08C2, 6, 64, "Get_PZMOT_AmpOutParams",
                        {{"amplifierOutput.mode", 0, 2, false, {}, {}, false, "Amplifier Output|Mode", 0, 0, none},
                         {"amplifierOutput.forwardAmplifierLevel", 2, 2, false, 10, 100, false,
                          "Amplifier Output|Forward Amplifier Level", 9, 0, none},
                         {"amplifierOutput.reverseAmplifierLevel", 4, 2, false, 10, 100, false,
                          "Amplifier Output|Reverse Amplifier Level", 9, 0, none}},
                        {"amplifierOutput.mode", "amplifierOutput.forwardAmplifierLevel",
                         "amplifierOutput.reverseAmplifierLevel"}},
                       0x45),
        StageBlockCase({"AbnormalMoveDetection",
                        SubmessageMaker<AbnormalMoveDetectionParamsDeviceFeature>(),
                        0x08C0, 0x08C1, 0x08C2, 2, 63, "Get_PZMOT_AMD",
                        {{"move.abnormalMoveDetection", 0, 2, false, {}, {}, false, "Move|Abnormal Move Detection", 0,
                          0, {{0, "Disabled"}, {1, "Enabled"}}}},
                        {"move.abnormalMoveDetection"}},
                       0x43),
        StageBlockCase({"InertialHome",
                        SubmessageMaker<HomeParamsDeviceFeature>(),
                        0x08C0, 0x08C1, 0x08C2, 12, 11, "SUBMSG_PZMOT_GET_HOMEPARAMS", {}, {}},
                       0x0F),
        StageBlockCase({"Ethernet",
                        SubmessageMaker<EthernetParamsDeviceFeature>(),
                        0x08C0, 0x08C1, 0x08C2, 14, 68, "Get_PZMOT_EthernetParams",
                        {{"network.ipv4AddressAssignmentMode", 0, 2, false, {}, {}, true,
                          "Network|Ipv4 Address Assignment Mode", 0, 0, {{0, "From DHCP"}, {1, "From Parameters"}}},
                         {"network.ipv4Address", 2, 4, false, {}, {}, true, "Network|Ipv4 Address", 0, 0, none,
                          ZORV_ValueType_String},
                         {"network.ipv4SubnetMask", 6, 4, false, {}, {}, true, "Network|Ipv4 Subnet Mask", 0, 0, none,
                          ZORV_ValueType_String},
                         {"network.ipv4GatewayAddress", 10, 4, false, {}, {}, true, "Network|Ipv4 Gateway Address", 0,
                          0, none, ZORV_ValueType_String}},
                        {"network.ipv4AddressAssignmentMode", "network.ipv4Address", "network.ipv4SubnetMask",
                         "network.ipv4GatewayAddress"}},
                       0x3F),
        // The gains are floats in the record: their readings have a table
        // of their own below, so the suite checks their shape only.
        StageBlockCase(
            {"ExternalTriggerParams",
             SubmessageMaker<ExternalTriggerParamsDeviceFeature>(),
             0x08C0, 0x08C1, 0x08C2, 40, 70, "Get_PZMOT_ EtmParams",
             {{"triggeredMove.relativeDistanceOnRise", 0, 4, true, -10000000, 10000000, false,
               "Triggered Move|Relative Distance On Rise", 1, 7, none},
              {"triggeredMove.relativeDistanceOnFall", 4, 4, true, -10000000, 10000000, false,
               "Triggered Move|Relative Distance On Fall", 1, 7, none},
              {"triggeredMove.absolutePosition1OnRise", 8, 4, true, -10000000, 10000000, false,
               "Triggered Move|Absolute Position 1 On Rise", 1, 7, none},
              {"triggeredMove.absolutePosition1OnFall", 12, 4, true, -10000000, 10000000, false,
               "Triggered Move|Absolute Position 1 On Fall", 1, 7, none},
              {"triggeredMove.absolutePosition2OnRise", 16, 4, true, -10000000, 10000000, false,
               "Triggered Move|Absolute Position 2 On Rise", 1, 7, none},
              {"triggeredMove.absolutePosition2OnFall", 20, 4, true, -10000000, 10000000, false,
               "Triggered Move|Absolute Position 2 On Fall", 1, 7, none},
              {"analogIn.gain", 24, 4, false, 0, 32768, false, "Analog In|Gain", 0, 0, none, ZORV_ValueType_Float},
              {"analogIn.offset", 28, 4, true, -10000, 10000, false, "Analog In|Offset", 4, 19, none},
              {"analogOut.gain", 32, 4, false, 0, 32768, false, "Analog Out|Gain", 0, 0, none, ZORV_ValueType_Float},
              {"analogOut.offset", 36, 4, true, -10000, 10000, false, "Analog Out|Offset", 4, 19, none}},
             {"triggeredMove.relativeDistanceOnRise", "triggeredMove.relativeDistanceOnFall",
              "triggeredMove.absolutePosition1OnRise", "triggeredMove.absolutePosition1OnFall",
              "triggeredMove.absolutePosition2OnRise", "triggeredMove.absolutePosition2OnFall", "analogIn.gain",
              "analogIn.offset", "analogOut.gain", "analogOut.offset"}},
            0x3C),
    };
}

// The external trigger mode (sub-message 0x3B) is not among these cases. Its one stored word
// appears as two settings, which its own tests further down check.
INSTANTIATE_TEST_SUITE_P(InertialStage, ParameterFeaturesTest, ::testing::ValuesIn(InertialStageCases()), CaseName);

}  // namespace
}  // namespace Corvelin::MotionControl::Testing::ParameterSuite

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {
namespace {

using namespace std::chrono_literals;
using Testing::Hex;
using Testing::Integer;
using Testing::ScriptedModuleBed;
using Testing::Text;

// Gives one byte as two hex digits and a trailing space, so that the pieces of a message can
// simply be strung together: 57 becomes "39 ".
std::string StageBlockByte(unsigned value) {
    // Exactly two digits, the space and the terminating zero.
    char text[4];
    // The mask keeps the result at two digits. It also lets callers pass a shifted 32-bit value
    // and get its lowest byte.
    std::snprintf(text, sizeof(text), "%02X ", value & 0xFFU);
    return text;
}

// One block on a scripted controller at 0x50, channel byte 1 (or `channel`
// on a second module of the same stream), its notifications recorded.
template <typename Feature>
class StageBlockBed {
public:
    // Works for channel 1, which is the bed's own module, and for 4, since the second module is
    // fixed to the byte 04. Another number would appear in the request text but not match the
    // module that holds the feature.
    explicit StageBlockBed(std::uint8_t subMessageId, std::uint8_t channel = 1)
        : subMessageId_(subMessageId), channel_(channel) {
        Testing::TestModule& module = channel == 1 ? bed.module : other_;
        feature = module.Add(
            std::make_shared<Feature>(FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>()));
        // Registered before the module is initialised, so the recorder misses nothing.
        feature->RegisterNotificationConsumer(&notifications);
        // Needed for channel 4 too: the second module has no connection of its own and is given
        // this bed's log and stream.
        bed.Initialize();
        if (channel != 1) {
            other_.Initialize(std::byte{0x50}, bed.log, bed.stream);
        }
    }
    // `notifications` is declared after `feature` and so destroyed before it, which means the
    // feature must drop its pointer here.
    ~StageBlockBed() { feature->UnregisterNotificationConsumer(&notifications); }

    // Builds the request from the ids given to the constructor: 0x39 on channel 4 gives C1 08 39
    // 04 50 01.
    std::string Request() const {
        return "C1 08 " + StageBlockByte(subMessageId_) + StageBlockByte(channel_) + "50 01";
    }
    // A data message of the block: header, sub-message word, channel word.
    std::string Packet(bool reply, const std::string& record, unsigned channelWord) const {
        // The length counts the two words in front of the record as well: 20 bytes of closed loop
        // parameters give 24, written 18 00. Only the low byte is computed and the high byte is a
        // fixed 00, so a record may have at most 251 bytes.
        const std::size_t length = Hex(record).size() + 4;
        // A reply differs from a set in its id, C2 instead of C0, and in the address bytes, which
        // swap direction: 81 50 comes from the controller and D0 01 goes to it. The channel word
        // is a parameter so that a test can forge a reply for another channel.
        return std::string(reply ? "C2 08 " : "C0 08 ") + StageBlockByte(static_cast<unsigned>(length)) + "00 " +
               (reply ? "81 50 " : "D0 01 ") + StageBlockByte(subMessageId_) + "00 " + StageBlockByte(channelWord) +
               "00 " + record;
    }
    // Doubles as the expected bytes of a write, which is why tests compare against it instead of
    // spelling out the header each time.
    std::string Set(const std::string& record) const { return Packet(false, record, channel_); }

    // Answers one request with `record` on the block's channel.
    void Load(const std::string& record) {
        // The expectation has to be in place before LoadParams sends the request it answers.
        bed.controller.Expect(Request()).Reply(Hex(Packet(true, record, channel_)));
        // A failed ASSERT leaves only this helper and not the calling test, which then goes on
        // with whatever the block holds. A Load adds one request, which the counts in the tests
        // include.
        ASSERT_EQ(feature->LoadParams(5000ms), ResultCode::Success);
    }

    // Reads by name from the loaded record without waiting. If the setting cannot be read, the
    // failure is recorded under its name and the test continues.
    ZORV_Value Setting(const std::string& name) {
        ZORV_Setting setting{};
        EXPECT_EQ(feature->GetSetting(name, setting, 0ms), ResultCode::Success) << name;
        return setting.value;
    }

    ScriptedModuleBed bed;

private:
    const std::uint8_t subMessageId_;
    const std::uint8_t channel_;
    // Exists for channel 1 as well, but is then neither given a feature nor initialised.
    Testing::TestModule other_{std::byte{0x04}};

public:
    std::shared_ptr<Feature> feature;
    Testing::NamedNotificationRecorder notifications;
};

// 1000000, 100, 10, 5 and 1000 as five 4-byte values, low byte first: 1000000 is 0xF4240 and reads
// 40 42 0F 00.
constexpr char ClosedLoopRecord[] = "40 42 0F 00 64 00 00 00 0A 00 00 00 05 00 00 00 E8 03 00 00";

// The record setter and the settings path treat limits differently: the first sends what it is
// given, the second checks the one setting it changes.
TEST(InertialClosedLoopTest, TheSetCarriesTheRecordUncheckedAndOnlyItsOwnChannelIsTaken) {
    StageBlockBed<ClosedLoopParamsDeviceFeature> block(0x39);
    block.bed.controller.Expect(block.Set(ClosedLoopRecord));
    EXPECT_EQ(block.feature->SetClosedLoopParams(ZORV_PZIM_ClosedLoopParams{1000000, 100, 10, 5, 1000}),
              ResultCode::Success);
    // Ten bytes of two digits with nine spaces between them are 29 characters, which covers the
    // header, the sub-message word and the channel word. This pins the helper's output against
    // literal bytes.
    EXPECT_EQ(block.Set(ClosedLoopRecord).substr(0, 29), "C0 08 18 00 D0 01 39 00 01 00");

    // Beyond the setting's range, the record setter still sends it as given.
    block.bed.controller.Expect(block.Set("80 C3 C9 01 64 00 00 00 0A 00 00 00 05 00 00 00 E8 03 00 00"));
    EXPECT_EQ(block.feature->SetClosedLoopParams(ZORV_PZIM_ClosedLoopParams{30000000, 100, 10, 5, 1000}),
              ResultCode::Success);
    // The cache holds the value beyond the limit, just as it was sent.
    ZORV_PZIM_ClosedLoopParams cached{};
    EXPECT_EQ(block.feature->GetClosedLoopParams(&cached, 0ms), ResultCode::Success);
    EXPECT_EQ(cached.maxVelocity, 30000000U);

    // The position loop's terms stop at 32767; the last value is sent.
    EXPECT_EQ(block.feature->SetSetting("controlLoops.position.proportional", Integer(32768), std::nullopt),
              ResultCode::InvalidArgument);
    // One above the maximum. The refusal comes before anything is sent, as the request count below
    // confirms.
    EXPECT_EQ(block.feature->SetSetting("move.maxVelocity", Integer(20000001), std::nullopt),
              ResultCode::InvalidArgument);
    // Only the setting being changed is checked. The maximum velocity of 30000000 is still out of
    // range and goes out again as 80 C3 C9 01, next to the new 32767 as FF 7F 00 00.
    block.bed.controller.Expect(block.Set("80 C3 C9 01 FF 7F 00 00 0A 00 00 00 05 00 00 00 E8 03 00 00"));
    EXPECT_EQ(block.feature->SetSetting("controlLoops.position.proportional", Integer(32767), std::nullopt),
              ResultCode::Success);
    EXPECT_TRUE(block.bed.controller.AllExpectationsMet()) << block.bed.controller.Describe();
    // Two record sets and one setting; the two refused values sent nothing.
    EXPECT_EQ(block.bed.controller.Requests().size(), 3U);
}

// Uses the second module, so the feature under test shares the stream with a module on channel 1.
TEST(InertialClosedLoopTest, OnChannelFourTheRequestNamesItAndOnlyAReplyForItIsTaken) {
    StageBlockBed<ClosedLoopParamsDeviceFeature> block(0x39, 4);
    EXPECT_EQ(block.Request(), "C1 08 39 04 50 01");
    // Channel word 2 passes it by; channel word 4 is its own.
    block.bed.controller.Expect("C1 08 39 04 50 01")
        .Reply(Hex(block.Packet(true, ClosedLoopRecord, 2)))
        .Reply(Hex(block.Packet(true, "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00", 4)));
    // Two replies answer the one request. The words 2 and 4 have no bit in common, so the first
    // must not end the wait; had it been taken, the velocity would read 1000000 instead of 1.
    ZORV_PZIM_ClosedLoopParams read{};
    ASSERT_EQ(block.feature->GetClosedLoopParams(&read, 5000ms), ResultCode::Success);
    EXPECT_EQ(read.maxVelocity, 1U);
    EXPECT_EQ(read.acceleration, 5U);
    // Taking the events also empties the recorder, so the next check sees only what the second
    // load causes.
    EXPECT_EQ(block.notifications.TakeEvents().size(), 6U);  // #66 and five settings, once

    // Only the integral term changes: it alone is updated.
    block.bed.controller.Expect("C1 08 39 04 50 01")
        .Reply(Hex(block.Packet(true, "01 00 00 00 02 00 00 00 09 00 00 00 04 00 00 00 05 00 00 00", 4)));
    // Compared with the record held, only the third value differs: 3 becomes 9. The block's
    // notification comes again, but of the five settings only this one follows.
    ASSERT_EQ(block.feature->GetClosedLoopParams(&read, 5000ms), ResultCode::Success);
    EXPECT_EQ(block.notifications.TakeEvents(),
              (std::vector<std::string>{"#66", "controlLoops.position.integral"}));
    EXPECT_EQ(block.Setting("controlLoops.position.integral").integerValue, 9);
}

// The block has one setting, so key 1 does not exist. The two calls with it show the order of the
// checks: without a record the answer is DataNotLoaded, and only with one is the key itself
// refused.
TEST(InertialClosedLoopMoveTest, ASignedPositionReadsWithItsSignAndUnknownKeysComeAfterTheSeed) {
    StageBlockBed<ClosedLoopMoveParamsDeviceFeature> block(0x47);
    EXPECT_EQ(block.feature->UpdateParams(1, Integer(0), std::nullopt), ResultCode::DataNotLoaded);
    // FB FF FF FF is -5 in a signed 32-bit field. Read as unsigned it would be 4294967291.
    block.Load("FB FF FF FF");
    EXPECT_EQ(block.Setting("move.presetClosedLoopPosition").integerValue, -5);
    EXPECT_EQ(block.feature->UpdateParams(1, Integer(0), std::nullopt), ResultCode::InvalidArgument);
    // The lowest value allowed, -1000000, is 0xFFF0BDC0 and goes out low byte first. The limit
    // itself is still accepted.
    block.bed.controller.Expect(block.Set("C0 BD F0 FF"));
    EXPECT_EQ(block.feature->SetSetting("move.presetClosedLoopPosition", Integer(-1000000), std::nullopt),
              ResultCode::Success);
    EXPECT_TRUE(block.bed.controller.AllExpectationsMet()) << block.bed.controller.Describe();
}

// The mode has no range, so a value too large for its 16 bits is not refused but cut: 65537 is
// 0x10001, of which 0x0001 remains.
TEST(InertialAmplifierOutputTest, TheUnboundedModeIsWrittenAsItsLowSixteenBits) {
    StageBlockBed<AmplifierOutputParamsDeviceFeature> block(0x45);
    // Mode 0 and both amplifier levels at 50, which is 0x32.
    block.Load("00 00 32 00 32 00");
    block.bed.controller.Expect(block.Set("01 00 32 00 32 00"));
    EXPECT_EQ(block.feature->SetSetting("amplifierOutput.mode", Integer(65537), std::nullopt), ResultCode::Success);
    EXPECT_EQ(block.Setting("amplifierOutput.mode").integerValue, 1);
    // Both levels are tried at an end of their range, 10 and 100, and pass. Each write carries the
    // whole record, so the results of the earlier writes, mode 1 and then level 0A, must appear in
    // the later ones.
    block.bed.controller.Expect(block.Set("01 00 0A 00 32 00"));
    EXPECT_EQ(block.feature->SetSetting("amplifierOutput.forwardAmplifierLevel", Integer(10), std::nullopt),
              ResultCode::Success);
    block.bed.controller.Expect(block.Set("01 00 0A 00 64 00"));
    EXPECT_EQ(block.feature->SetSetting("amplifierOutput.reverseAmplifierLevel", Integer(100), std::nullopt),
              ResultCode::Success);
    EXPECT_TRUE(block.bed.controller.AllExpectationsMet()) << block.bed.controller.Describe();
}

// Two names exist for this setting, 0 and 1, but they do not limit what can be written.
TEST(InertialAbnormalMoveDetectionTest, EnablingAnnouncesTheStateAndAnyValueIsSent) {
    StageBlockBed<AbnormalMoveDetectionParamsDeviceFeature> block(0x43);
    block.Load("00 00");
    // The first load announces everything. Its events are dropped so that the next check shows
    // only the change from 0 to 1.
    block.notifications.TakeEvents();
    block.Load("01 00");
    EXPECT_EQ(block.notifications.TakeEvents(), (std::vector<std::string>{"#63", "move.abnormalMoveDetection"}));
    EXPECT_EQ(block.Setting("move.abnormalMoveDetection").integerValue, ZORV_PZIM_AbnormalMoveDetectionState_Enabled);
    // The value 2 has no name in the setting's list and is sent all the same.
    block.bed.controller.Expect(block.Set("02 00"));
    EXPECT_EQ(block.feature->SetSetting("move.abnormalMoveDetection", Integer(2), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(block.bed.controller.AllExpectationsMet()) << block.bed.controller.Describe();
}

// Uses a plain bed because the first call has to happen before Initialize, which StageBlockBed
// already performs in its constructor. The same code both times shows that the refusal does not
// depend on the connection.
TEST(InertialHomeParamsTest, TheSetIsRefusedAndSendsNothingConnectedOrNot) {
    ScriptedModuleBed bed;
    const auto feature = bed.module.Add(std::make_shared<HomeParamsDeviceFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>()));
    EXPECT_EQ(feature->SetHomeParams(ZORV_HomeParams{}), ResultCode::FunctionNotSupported);
    bed.Initialize();
    EXPECT_EQ(feature->SetHomeParams(ZORV_HomeParams{}), ResultCode::FunctionNotSupported);
    // The refused set must not have filled the cache either, so a read without waiting still finds
    // nothing loaded.
    ZORV_HomeParams cached{};
    EXPECT_EQ(feature->GetHomeParams(&cached, 0ms), ResultCode::DataNotLoaded);
    // Covers all calls above, including the read, which does not request the missing block by
    // itself.
    EXPECT_TRUE(bed.controller.Requests().empty());
}

// ---- Network ----

TEST(InertialEthernetTest, AddressesReadAsDottedTextsAndAChangedOneUpdatesAlone) {
    // After the mode word, each address is four bytes in the order in which they are read: C0 A8
    // 01 0A is 192.168.1.10.
    StageBlockBed<EthernetParamsDeviceFeature> block(0x3F);
    block.Load("01 00 C0 A8 01 0A FF FF FF 00 C0 A8 01 01");
    EXPECT_EQ(block.notifications.TakeEvents(),
              (std::vector<std::string>{"#68", "network.ipv4AddressAssignmentMode", "network.ipv4Address",
                                        "network.ipv4SubnetMask", "network.ipv4GatewayAddress"}));
    EXPECT_EQ(block.Setting("network.ipv4AddressAssignmentMode").integerValue,
              ZORV_PZIM_IpAddressAssignmentMode_FromParameters);
    EXPECT_STREQ(block.Setting("network.ipv4Address").stringValue, "192.168.1.10");
    EXPECT_STREQ(block.Setting("network.ipv4SubnetMask").stringValue, "255.255.255.0");
    EXPECT_STREQ(block.Setting("network.ipv4GatewayAddress").stringValue, "192.168.1.1");

    // Only the last byte differs from the first load, 01 becoming FE, which is 254. Mode, address
    // and mask are therefore not announced again.
    block.Load("01 00 C0 A8 01 0A FF FF FF 00 C0 A8 01 FE");
    EXPECT_EQ(block.notifications.TakeEvents(), (std::vector<std::string>{"#68", "network.ipv4GatewayAddress"}));
    EXPECT_STREQ(block.Setting("network.ipv4GatewayAddress").stringValue, "192.168.1.254");

    // Read-only by name; the feature's own update parses the text.
    EXPECT_EQ(block.feature->SetSetting("network.ipv4SubnetMask", Text("255.255.0.0"), std::nullopt),
              ResultCode::ItemIsReadOnly);
    block.bed.controller.Expect(block.Set("01 00 C0 A8 01 0A FF FF 00 00 C0 A8 01 FE"));
    // Key 2 is the subnet mask, counted from the mode as key 0. The write carries the gateway from
    // the second load, ending in FE, beside the new FF FF 00 00.
    EXPECT_EQ(block.feature->UpdateParams(2, Text("255.255.0.0"), std::nullopt), ResultCode::Success);
    EXPECT_EQ(block.feature->UpdateParams(2, Text("255.255.0"), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_TRUE(block.bed.controller.AllExpectationsMet()) << block.bed.controller.Describe();
    // Two loads and one set. Neither the read-only setting nor the text with three numbers sent
    // anything.
    EXPECT_EQ(block.bed.controller.Requests().size(), 3U);
}

// The parser cuts the text at the dots, skips blank and empty pieces and needs exactly four
// numbers to remain. Failure must leave the output as it was.
TEST(InertialEthernetTest, ParseIpv4AddressTakesFourNumbersOfAtMostThreeDigits) {
    struct Case {
        const char* text;
        // Empty means that the text is refused.
        std::optional<std::uint32_t> address;
    };
    const std::vector<Case> cases = {
        {"10.0.0.1", 0x0100000AU},
        {"1.2.3.4.", 0x04030201U},
        {" 1 ..2.3.4", 0x04030201U},
        {"010.0.0.1", 0x01000008U},  // a leading 0 reads octal
        {"08.0.0.1", 0x01000000U},   // not octal: reads 0
        {"255.255.255.255", 0xFFFFFFFFU},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"256.1.1.1", std::nullopt},
        {"1.2a.3.4", std::nullopt},
        {"-1.2.3.4", std::nullopt},
        {"0001.2.3.4", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Starts at a value that differs from every address in the table, so a failed parse that
        // still wrote something would be noticed.
        std::uint32_t address = 0xDEADBEEFU;
        const ResultCode parsed = EthernetParamsDeviceFeature::ParseIpv4Address(c.text, &address);
        if (c.address) {
            EXPECT_EQ(parsed, ResultCode::Success) << c.text;
            EXPECT_EQ(address, *c.address) << c.text;
        } else {
            EXPECT_EQ(parsed, ResultCode::InvalidArgument) << c.text;
            EXPECT_EQ(address, 0xDEADBEEFU) << c.text;
        }
    }
    EXPECT_FALSE(EthernetParamsDeviceFeature::IsDigitsOnly(""));
    EXPECT_TRUE(EthernetParamsDeviceFeature::IsDigitsOnly("0123456789"));
}

// ---- External trigger mode ----

TEST(InertialExternalTriggerConfigTest, AStoredModeShowsAsActionAndEdgeAndUpdatesBoth) {
    // One stored word holds both an action and an edge. Modes 1 and 2 are action 1 with polarity 0
    // and 1, modes 3 and 4 are action 2, and modes 5 and 6 are action 3. Hence 4 shows as {2, 1}
    // and 3 as {2, 0}.
    StageBlockBed<ExternalTriggerConfigDeviceFeature> block(0x3B);
    // Reads the two settings in a fixed order, the action first and the polarity second.
    const auto faces = [&] {
        return std::vector<std::int64_t>{block.Setting("triggerIn.mode").integerValue,
                                         block.Setting("triggerIn.polarity").integerValue};
    };
    const std::vector<std::string> both{"#69", "triggerIn.mode", "triggerIn.polarity"};
    block.Load("04 00");
    EXPECT_EQ(faces(), (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(block.notifications.TakeEvents(), both);
    // From 4 to 3 only the polarity changes while the action stays 2, yet both settings are
    // announced, because both are derived from the same word.
    block.Load("03 00");
    EXPECT_EQ(faces(), (std::vector<std::int64_t>{2, 0}));
    EXPECT_EQ(block.notifications.TakeEvents(), both);
    // 9 lies outside the six combinations and shows as action 0 with polarity 0, the same as mode
    // 0. The record itself still holds the 9, as the getter below shows.
    block.Load("09 00");
    EXPECT_EQ(faces(), (std::vector<std::int64_t>{0, 0}));
    ZORV_PZIM_ExternalTriggerConfig cached{};
    EXPECT_EQ(block.feature->GetExternalTriggerConfig(&cached, 0ms), ResultCode::Success);
    EXPECT_EQ(cached.mode, 9);
}

// Key 0 is the action, key 1 the polarity; empty: nothing is sent and 0
// returned.
TEST(InertialExternalTriggerConfigTest, AWriteCombinesItsValueWithTheModeHeld) {
    // The rows give the value written to one of the two settings and the mode the block holds at
    // that moment.
    struct Case {
        std::uint16_t key;
        std::int64_t value;
        std::uint16_t held;
        // The whole mode word expected on the wire, not the action or polarity alone.
        std::optional<std::uint16_t> sent;
    };
    // A write keeps the other half: action 2 on mode 6, whose polarity is 1, gives 2 * (2 - 1) + 1
    // + 1 = 4. Action 4 has no mode and changes nothing. A polarity other than 1 counts as 0, so 7
    // turns mode 2 into 1. With mode 0 there is no action to give a polarity to, so nothing is
    // sent, whereas an unknown 9 is sent back unchanged.
    const std::vector<Case> cases = {
        {0, 2, 6, 4}, {0, 0, 6, 0}, {0, 3, 6, std::nullopt}, {0, 4, 6, std::nullopt}, {0, 0, 0, std::nullopt},
        {0, 1, 0, 1}, {0, 1, 4, 2}, {0, 3, 2, 6}, {0, 2, 1, 3}, {0, 0, 9, 0}, {0, 2, 9, 3},
        {0, 65538, 1, 3},  // the low 16 bits
        {1, 0, 6, 5}, {1, 1, 1, 2}, {1, 7, 1, std::nullopt}, {1, 7, 2, 1}, {1, 1, 0, std::nullopt},
        {1, 0, 0, std::nullopt}, {1, 1, 2, std::nullopt}, {1, 1, 5, 6}, {1, 1, 9, 9}, {1, 0, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + ", value " + std::to_string(c.value) + ", mode " +
                     std::to_string(c.held));
        // A fresh block for each row, so the held mode is exactly the one loaded and the request
        // count starts from zero.
        StageBlockBed<ExternalTriggerConfigDeviceFeature> block(0x3B);
        block.Load(StageBlockByte(c.held) + "00");
        if (c.sent) {
            block.bed.controller.Expect(block.Set(StageBlockByte(*c.sent) + "00"));
        }
        // Success is expected in every row: a write that leads to no message is not an error.
        EXPECT_EQ(block.feature->UpdateParams(c.key, Integer(c.value), std::nullopt), ResultCode::Success);
        EXPECT_TRUE(block.bed.controller.AllExpectationsMet()) << block.bed.controller.Describe();
        // The load accounts for one request and a combined write for the second. Counting catches
        // a message sent where the row expects none.
        EXPECT_EQ(block.bed.controller.Requests().size(), c.sent ? 2U : 1U);
    }
}

// Starting from mode 0, a polarity alone would have no effect. It works here because the batch's
// copy already holds action 1 when the polarity arrives, which makes mode 2.
TEST(InertialExternalTriggerConfigTest, ABatchCombinesBothWritesAndOtherKeysAreRefused) {
    StageBlockBed<ExternalTriggerConfigDeviceFeature> block(0x3B);
    block.Load("00 00");
    constexpr std::int32_t TriggerBatch = 4;
    EXPECT_EQ(block.feature->SetSetting("triggerIn.mode", Integer(1), TriggerBatch), ResultCode::Success);
    EXPECT_EQ(block.feature->SetSetting("triggerIn.polarity", Integer(1), TriggerBatch), ResultCode::Success);
    // A single message for both writes: mode 0 becomes 1 in the batch, then 2.
    block.bed.controller.Expect(block.Set("02 00"));
    EXPECT_EQ(block.feature->CompleteBatchUpdate(TriggerBatch), ResultCode::Success);
    // The batch is finished by the call before, so completing it again succeeds but sends nothing.
    EXPECT_EQ(block.feature->CompleteBatchUpdate(TriggerBatch), ResultCode::Success);

    // Action 4 does not exist: accepted without an error, but no message follows. Key 2, by
    // contrast, is refused because there are only the keys 0 and 1.
    EXPECT_EQ(block.feature->SetSetting("triggerIn.mode", Integer(4), std::nullopt), ResultCode::Success);
    EXPECT_EQ(block.feature->UpdateParams(2, Integer(1), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_TRUE(block.bed.controller.AllExpectationsMet()) << block.bed.controller.Describe();
    // The load and the one combined set.
    EXPECT_EQ(block.bed.controller.Requests().size(), 2U);
}

// The reply has a single byte of mode, which makes 6 + 5 = 11 bytes. It is logged under the
// block's own name and dropped, so nothing is announced.
TEST(InertialExternalTriggerConfigTest, AWrongSizeIsLoggedWithTheBlocksName) {
    StageBlockBed<ExternalTriggerConfigDeviceFeature> block(0x3B);
    block.bed.controller.Expect(block.Request()).Reply("C2 08 05 00 81 50 3B 00 01 00 04");
    // No wait is asked for, since the only reply is one that the block ignores. The log is what
    // the test waits for.
    EXPECT_EQ(block.feature->LoadParams(0ms), ResultCode::Success);
    EXPECT_TRUE(block.bed.log->WaitFor(
        "Received Get_PZMOT_Etmconfig packet with unexpected size (11 bytes, expected 12). The packet was ignored.",
        60s));
    EXPECT_TRUE(block.notifications.Events().empty());
}

// ---- External trigger values ----

std::string StageBlockFloat(float value) {
    // The bits are copied, not converted, so a NaN or an infinity can be put into a record just
    // like an ordinary number. 1.75 is 0x3FE00000 and becomes 00 00 E0 3F.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    std::string text;
    // Low byte first, as in the integer fields; StageBlockByte cuts the shifted value down to one
    // byte.
    for (unsigned i = 0; i < 4; ++i) {
        text += StageBlockByte(bits >> (8U * i));
    }
    return text;
}

// Everything zero but the analog-in gain.
std::string TriggerParamsWithGain(float gain) {
    // The gain starts at byte 24, after six 4-byte distances and positions. The second of these is
    // 78 EC FF FF, which is -5000, so a test can also see that a neighbouring field is read
    // correctly. Twelve zero bytes complete the 40.
    return "00 00 00 00 78 EC FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " + StageBlockFloat(gain) +
           "00 00 00 00 00 00 00 00 00 00 00 00";
}

// The gain is a float in the record but is read as a 64-bit integer here, so fractions are cut
// off: 2.9 gives 2 and -2.9 gives -2, not -3.
TEST(InertialExternalTriggerParamsTest, AGainReadsTruncatedTowardZeroAndSaturates) {
    const float infinity = std::numeric_limits<float>::infinity();
    // For a NaN, an infinity or a number as large as 1e30, a plain conversion to an integer is
    // undefined in C++. These rows fix the result instead: 0 for NaN, and the nearest end of the
    // 64-bit range for the others.
    const std::vector<std::pair<float, std::int64_t>> readings = {
        {1.75F, 1},
        {-0.5F, 0},
        {2.9F, 2},
        {-2.9F, -2},
        {32768.0F, 32768},
        {std::nanf(""), 0},
        {infinity, std::numeric_limits<std::int64_t>::max()},
        {-infinity, std::numeric_limits<std::int64_t>::min()},
        {1e30F, std::numeric_limits<std::int64_t>::max()},
        {-1e30F, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& [gain, expected] : readings) {
        SCOPED_TRACE(gain);
        // A new block for each gain, so every reading comes from a first load.
        StageBlockBed<ExternalTriggerParamsDeviceFeature> block(0x3C);
        block.Load(TriggerParamsWithGain(gain));
        EXPECT_EQ(block.Setting("analogIn.gain").integerValue, expected);
        // An integer field of the same record stays exact whatever the gain holds.
        EXPECT_EQ(block.Setting("triggeredMove.relativeDistanceOnFall").integerValue, -5000);
    }
}

// Writes one gain while the other holds a NaN, which shows how a value that is unequal to itself
// passes through the comparison of the old record with the new.
TEST(InertialExternalTriggerParamsTest, AGainIsWrittenAsTheNearestFloatAndANaNGainCountsAsChanged) {
    StageBlockBed<ExternalTriggerParamsDeviceFeature> block(0x3C);
    block.Load(TriggerParamsWithGain(std::nanf("")));
    // Drops the events of the first load, which announces every setting.
    block.notifications.TakeEvents();
    // These four values each lie one step outside their range, at the upper or the lower end. None
    // may reach the controller, and none may leave an event for the check further down.
    EXPECT_EQ(block.feature->SetSetting("analogOut.gain", Integer(32769), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(block.feature->SetSetting("analogOut.gain", Integer(-1), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(block.feature->SetSetting("triggeredMove.absolutePosition1OnRise", Integer(-10000001), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_EQ(block.feature->SetSetting("analogIn.offset", Integer(10001), std::nullopt),
              ResultCode::InvalidArgument);

    // The analog-out gain changes; the NaN analog-in gain compares unequal
    // to itself, so it is announced too.
    block.bed.controller.Expect(block.Set(TriggerParamsWithGain(std::nanf("")).substr(0, 96) +
                                          StageBlockFloat(32768.0F) + "00 00 00 00"));
    // In the expected record, 96 characters are the first 32 bytes at three characters each, which
    // ends just before the analog-out gain. The NaN at byte 24 is inside that part and has to be
    // sent back as it was loaded. 32768.0 follows as 00 00 00 47, and the last four bytes are the
    // offset.
    EXPECT_EQ(block.feature->SetSetting("analogOut.gain", Integer(32768), std::nullopt), ResultCode::Success);
    EXPECT_EQ(block.notifications.TakeEvents(), (std::vector<std::string>{"#70", "analogIn.gain", "analogOut.gain"}));
    ZORV_PZIM_ExternalTriggerParams cached{};
    EXPECT_EQ(block.feature->GetExternalTriggerParams(&cached, 0ms), ResultCode::Success);
    // The upper limit 32768 is a power of two, which a float holds exactly, so an exact comparison
    // is right here.
    EXPECT_EQ(cached.analogOutGain, 32768.0F);
    EXPECT_TRUE(block.bed.controller.AllExpectationsMet()) << block.bed.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
