/*
 * Checks the motor output and stepper loop parameter features on a scripted controller.
 * MotorLoopCases feeds both into the shared ParameterFeaturesTest suite, and the tests after it
 * cover what a table row can't express. For the stepper loop that is the conversion between the
 * float setting and the 16.16 fixed-point field, and the limits a product may pass in. The stepper
 * fixture loads a record first, because a setting write sends the whole record with the remaining
 * fields taken from the cache.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/drive/motoroutputparamsdevicefeature.h"
#include "devices/features/drive/stepperloopparamsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace Testing::ParameterSuite;
using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Float;
using Testing::Integer;
using Testing::ScriptedModuleBed;

// A stepper loop feature as the benchtop stepper channels build it, or
// with other product values.
std::function<Handles(ScriptedModuleBed&)> StepperLoopMaker(std::optional<std::int32_t> clipMax = 61439,
                                                            std::optional<std::int32_t> toleranceMax = 1048575,
                                                            bool microstepsReadOnly = false) {
    // Captures the product values by copy, because the factory is called after the parameters of
    // StepperLoopMaker are gone.
    return MakerFrom<StepperLoopParamsDeviceFeature>([=](std::shared_ptr<Protocol::Qel::StandardQelCommand> command) {
        return std::make_shared<StepperLoopParamsDeviceFeature>(FirmwareVersion(), clipMax, toleranceMax,
                                                                microstepsReadOnly, std::move(command));
    });
}

// The limits 61439 and 1048575 in the stepper rows repeat the default arguments of
// StepperLoopMaker, so the two places have to change together. The microsteps row gives its range
// in setting units, -32768 to 32768, and the factor 65536 that turns them into the stored integer.
std::vector<FeatureCase> MotorLoopCases() {
    return {
        {"MotorOutput",
         Maker<MotorOutputParamsDeviceFeature>(),
         0x04DA,
         0x04DB,
         0x04DC,
         12,
         24,
         "HCMSG_MOT_GET_MOTOROUTPUTPARAMS",
         {{"motorOutput.continuousCurrentLimit", 0, 2, false, 0, 32767, false,
           "Motor Output|Continuous Current Limit", 9, 0, {}},
          {"motorOutput.energyLimit", 2, 2, false, 0, 32767, false, "Motor Output|Energy Limit", 9, 0, {}},
          {"motorOutput.motorLimit", 4, 2, false, 0, 32767, false, "Motor Output|Motor Limit", 9, 0, {}},
          {"motorOutput.motorBias", 6, 2, false, {}, {}, true, "Motor Output|Motor Bias", 0, 0, {}}},
         {"motorOutput.continuousCurrentLimit", "motorOutput.energyLimit", "motorOutput.motorBias",
          "motorOutput.motorLimit"}},
        {"StepperLoop",
         StepperLoopMaker(),
         0x0529,
         0x052A,
         0x052B,
         34,
         53,
         "HCMSG_MOT_GET_TESSELGANTRELLOOPPARAMS",
         {{"controlLoops.position.loopMode", 0, 2, false, {}, {}, false, "Control Loops|Position|Loop Mode", 0, 0,
           {{1, "Open Loop"}, {2, "Closed Loop"}}},
          {"controlLoops.position.proportional", 2, 4, true, 0, 16777216, false,
           "Control Loops|Position|Proportional", 0, 0, {}},
          {"controlLoops.position.integral", 6, 4, true, 0, 16777216, false, "Control Loops|Position|Integral", 0, 0,
           {}},
          {"controlLoops.position.differential", 10, 4, true, 0, 16777216, false,
           "Control Loops|Position|Differential", 0, 0, {}},
          {"controlLoops.position.outputClip", 14, 4, true, 0, 61439, false, "Control Loops|Position|Output Clip", 0,
           0, {}},
          {"controlLoops.position.outputTolerance", 18, 4, true, 0, 1048575, false,
           "Control Loops|Position|Output Tolerance", 0, 0, {}},
          {"controlLoops.position.microstepsPerEncoderCount", 22, 4, true, -32768, 32768, false,
           "Control Loops|Position|Microsteps Per Encoder Count", 0, 0, {}, ZORV_ValueType_Integer, 0, 65536.0}},
         {"controlLoops.position.loopMode", "controlLoops.position.proportional", "controlLoops.position.integral",
          "controlLoops.position.differential", "controlLoops.position.outputClip",
          "controlLoops.position.outputTolerance", "controlLoops.position.microstepsPerEncoderCount"}},
    };
}

INSTANTIATE_TEST_SUITE_P(MotorLoopParameters, ParameterFeaturesTest, ::testing::ValuesIn(MotorLoopCases()), CaseName);

// ---- Stepper loop: the fixed-point microsteps and the product values ----

constexpr std::uint16_t StepperLoopSet = 0x0529;
constexpr std::uint16_t StepperLoopRequest = 0x052A;
constexpr std::uint16_t StepperLoopGet = 0x052B;
// The last setting ends at byte 26, so eight more bytes of the record have no setting of their
// own. They still count towards the length of every packet.
constexpr std::size_t StepperLoopLength = 34;
// Follows the two-byte loop mode and five four-byte fields: 2 + 5 * 4 = 22.
constexpr std::size_t MicrostepsOffset = 22;
constexpr const char* Microsteps = "controlLoops.position.microstepsPerEncoderCount";

// Builds a record that is zero except for the microsteps field, so it serves both as a reply and
// as the set expected after such a reply.
Bytes WithMicrosteps(std::int32_t microsteps) {
    Bytes record(StepperLoopLength);
    for (std::size_t i = 0; i < 4; ++i) {
        // Writes the low byte first. 98304 is 0x00018000 and becomes 00 80 01 00 at offsets 22 to
        // 25. The cast to unsigned comes before the shift, so negative values yield their two's
        // complement bytes.
        record[MicrostepsOffset + i] =
            static_cast<std::byte>((static_cast<std::uint32_t>(microsteps) >> (8 * i)) & 0xFFU);
    }
    return record;
}

// Holds one stepper loop feature on its own bed. The feature is reached through Handles, whose
// members give the loading and settings sides separately.
class StepperLoopTest : public ::testing::Test {
protected:
    // The default argument lets TEST_F build the fixture without arguments, while a derived
    // fixture can ask for read-only microsteps. The factory uses bed_ in the initializer list, so
    // bed_ must stay declared before handles_.
    explicit StepperLoopTest(bool microstepsReadOnly = false)
        : handles_(StepperLoopMaker(61439, 1048575, microstepsReadOnly)(bed_)) {
        bed_.Initialize();
    }

    // Scripts the request and its reply before loading, since LoadParams waits for the answer. A
    // failed ASSERT leaves just this helper, and the test body carries on.
    void Load(const Bytes& record) {
        bed_.controller.Expect(Request(StepperLoopRequest))
            .Reply(DataPacket(StepperLoopGet, record, true, StepperLoopLength));
        ASSERT_EQ(handles_.load->LoadParams(1000ms), ResultCode::Success);
    }
    // Reads from the cache with a zero timeout. A name that can't be read is reported as a
    // failure, and the setting is still returned.
    ZORV_Setting Setting(const std::string& name) {
        ZORV_Setting setting{};
        EXPECT_EQ(handles_.settings->GetSetting(name, setting, 0ms), ResultCode::Success) << name;
        return setting;
    }

    ScriptedModuleBed bed_;
    Handles handles_;
};

TEST_F(StepperLoopTest, MicrostepsAreWrittenTruncatedAndSaturatedAndReadAsFloats) {
    // 163840 / 65536 = 2.5, which a float holds exactly, so the comparison needs no tolerance. All
    // other fields are cached as zero, which the expected packets below rely on.
    Load(WithMicrosteps(163840));
    EXPECT_EQ(+Setting(Microsteps).value.floatValue, 2.5f);

    struct Case {
        float setting;
        std::int32_t sent;
    };
    // The setting is multiplied by 65536 and cut off towards zero: 1.5 gives 98304, 0.00001 gives
    // 0.655 and so 0, and the value just above -1/65536 gives 0 and not -1. At 32768 the product
    // is 2147483648, one more than the field can hold, so the maximum is sent. At -32768 it is
    // exactly the minimum.
    for (const Case c : {Case{1.5f, 98304}, Case{0.00001f, 0}, Case{-1.5f, -98304}, Case{-0.99999f / 65536, 0},
                         Case{32768.0f, std::numeric_limits<std::int32_t>::max()},
                         Case{-32768.0f, std::numeric_limits<std::int32_t>::min()}}) {
        bed_.controller.Expect(DataPacket(StepperLoopSet, WithMicrosteps(c.sent), false, StepperLoopLength));
        EXPECT_EQ(handles_.settings->SetSetting(Microsteps, Float(c.setting), std::nullopt), ResultCode::Success)
            << c.setting;
        // Checked on each pass, so that a wrong packet is reported with the setting that caused
        // it.
        EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << c.setting << "\n" << bed_.controller.Describe();
    }

    const std::size_t sent = bed_.controller.Requests().size();
    // NaN needs its own case because each ordered comparison with it is false, so it can slip
    // through a test for being below the minimum or above the maximum. 32768.5 is exact as a float
    // and lies just past the bound that is still accepted.
    for (const float refused : {std::nanf(""), std::numeric_limits<float>::infinity(), 32768.5f}) {
        EXPECT_EQ(handles_.settings->SetSetting(Microsteps, Float(refused), std::nullopt),
                  ResultCode::InvalidArgument)
            << refused;
    }
    // Compares with the count taken before the loop, which shows that the refused values sent
    // nothing.
    EXPECT_EQ(bed_.controller.Requests().size(), sent);
}

// Differs from its base in the constructor flag alone, since TEST_F offers no way to pass an
// argument to a fixture.
class ReadOnlyMicrostepsTest : public StepperLoopTest {
protected:
    ReadOnlyMicrostepsTest() : StepperLoopTest(true) {}
};

TEST_F(ReadOnlyMicrostepsTest, AChannelThatFixesMicrostepsRefusesTheWriteWith13) {
    Load(WithMicrosteps(65536));
    EXPECT_EQ(Setting(Microsteps).isReadOnly, 1);
    // 2.0 lies within the range, so the refusal comes from the read-only flag and not from the
    // bounds.
    EXPECT_EQ(handles_.settings->SetSetting(Microsteps, Float(2.0f), std::nullopt), ResultCode::ItemIsReadOnly);
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);
}

TEST(StepperLoopMaximaTest, MaximaNotPassedMeanTheWholePositiveRange) {
    ScriptedModuleBed bed;
    // No load and no Initialize are needed: the bounds are fixed when the feature is built and can
    // be read before any value has arrived.
    const Handles handles = StepperLoopMaker(std::nullopt, std::nullopt)(bed);
    for (const char* name : {"controlLoops.position.outputClip", "controlLoops.position.outputTolerance"}) {
        ZORV_Setting setting{};
        ASSERT_EQ(handles.settings->GetSetting(name, setting, 0ms), ResultCode::Success);
        EXPECT_EQ(+setting.hasMax, 1) << name;
        // Without a product value the maximum is the largest signed 32-bit number. The minimum
        // remains 0, so negative values are outside the range here too.
        EXPECT_EQ(+setting.maxValue.integerValue, 2147483647) << name;
        EXPECT_EQ(+setting.minValue.integerValue, 0) << name;
    }
}

// ---- Motor output: a record set whole carries the controller's fields ----

TEST(MotorOutputParamsDeviceFeatureTest, ALimitWrittenAloneKeepsTheCachedBiasAndReservedBytes) {
    ScriptedModuleBed bed;
    // Built directly and not through the suite's maker, because the test loads and writes through
    // the feature's own type.
    auto feature = bed.module.Add(std::make_shared<MotorOutputParamsDeviceFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed.Initialize();
    bed.controller.Expect("DB 04 01 00 50 01").Reply("DC 04 0E 00 81 50 01 00 01 00 02 00 03 00 04 00 AA BB CC DD");
    ASSERT_EQ(feature->LoadParams(1000ms), ResultCode::Success);
    // Just the first field differs from the reply: 1000 is sent as E8 03. The bias, 04 00, is
    // read-only as a setting, yet it has to travel with the record, as do the last four bytes,
    // which have no setting.
    bed.controller.Expect("DA 04 0E 00 D0 01 01 00 E8 03 02 00 03 00 04 00 AA BB CC DD");
    EXPECT_EQ(feature->SetSetting("motorOutput.continuousCurrentLimit", Integer(1000), std::nullopt),
              ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
