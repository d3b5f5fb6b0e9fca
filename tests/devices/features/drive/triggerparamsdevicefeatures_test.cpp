/*
 * Checks two features that each pack four trigger settings into one byte, read and written whole
 * over the wire. Loads and whole-byte sets fill a cached byte; a setting write replaces its own
 * bits in that byte and sends the result, so the neighbouring fields must survive. TriggerBed
 * holds the common set-up for both feature types, and the tests follow the byte through requests,
 * settings and change notifications.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/drive/triggerparamsfordcbrushlessdevicefeature.h"
#include "devices/features/drive/triggerparamsforstepperdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/namednotificationrecorder.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

// The two trigger features: one byte of bit fields in parameter byte 2 of
// header-only messages, at 0x50 channel 1.
namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Boolean;
using Testing::Integer;

// Built inside each test rather than used as a gtest fixture, so one template serves both
// features. F needs a constructor taking a firmware version and a command.
template <typename F>
class TriggerBed {
public:
    TriggerBed()
        : feature(bed.module.Add(
              std::make_shared<F>(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        // The recorder is attached before Initialize, so it would also catch events raised while
        // the bed starts up.
        feature->RegisterNotificationConsumer(&notifications);
        bed.Initialize();
    }
    // The feature holds a raw pointer to notifications, which is the first member to be destroyed,
    // so it has to be withdrawn here.
    ~TriggerBed() { feature->UnregisterNotificationConsumer(&notifications); }

    // Loads `byte` through a request and its reply.
    void Load(const std::string& byte) {
        bed.controller.Expect("01 05 01 00 50 01").Reply("02 05 01 " + byte + " 01 50");
        // A failing ASSERT returns from Load only, not from the test that called it, so the test
        // carries on with whatever the cache holds.
        ASSERT_EQ(feature->LoadParams(1000ms), ResultCode::Success);
    }
    ZORV_Setting Setting(const std::string& name) {
        ZORV_Setting setting{};
        // ASSERT needs a void function, so a failed read is reported with EXPECT and the zeroed
        // setting is returned.
        EXPECT_EQ(feature->GetSetting(name, setting, 0ms), ResultCode::Success) << name;
        return setting;
    }
    // Reads every setting as an integer so that one vector can be compared: valueType says which
    // member of the value is filled, and true counts as 1. Results keep the order of the names
    // passed in.
    std::vector<std::int64_t> Integers(const std::vector<std::string>& names) {
        std::vector<std::int64_t> values;
        for (const std::string& name : names) {
            const ZORV_Setting setting = Setting(name);
            values.push_back(setting.valueType == ZORV_ValueType_Boolean ? setting.value.booleanValue
                                                                          : setting.value.integerValue);
        }
        return values;
    }
    ::testing::AssertionResult Met() const {
        return bed.controller.AllExpectationsMet() ? ::testing::AssertionSuccess()
                                                   : ::testing::AssertionFailure() << bed.controller.Describe();
    }

    // bed must stay declared before feature, whose initialiser adds the new object to bed.module.
    Testing::ScriptedModuleBed bed;
    std::shared_ptr<F> feature;
    Testing::NamedNotificationRecorder notifications;
};

const std::vector<std::string> BrushlessNames{"trigger.input.activationResponse", "trigger.input.polarity",
                                              "trigger.output.activationResponse", "trigger.output.polarity"};
const std::vector<std::string> StepperNames{"trigger.input.activationResponse", "trigger.input.enabled",
                                            "trigger.output.activationResponse", "trigger.output.enabled"};

TEST(TriggerParamsForDcBrushlessDeviceFeatureTest, TheByteReadsAsFieldsAndPolaritiesAsOneOrTwo) {
    TriggerBed<TriggerParamsForDcBrushlessDeviceFeature> f;
    f.Load("00");
    // A clear polarity bit reads as 2 and a set one as 1, so 0 is never a polarity, even for a
    // zero byte.
    EXPECT_EQ(f.Integers(BrushlessNames), (std::vector<std::int64_t>{0, 2, 0, 2}));
    std::vector<std::string> first{"#46"};
    first.insert(first.end(), BrushlessNames.begin(), BrushlessNames.end());
    EXPECT_EQ(f.notifications.TakeEvents(), first);

    f.Load("53");
    // 0x53 is 0101 0011: bit 0 gives input polarity 1, bit 1 gives the input response 2, bit 4
    // gives output polarity 1 and bit 6 gives the output response 64. Responses keep their place
    // in the byte instead of being shifted down to start at 0.
    EXPECT_EQ(f.Integers(BrushlessNames), (std::vector<std::int64_t>{2, 1, 64, 1}));
    // All four values differ from those of the first load, so all four settings are announced
    // again after "#46".
    EXPECT_EQ(f.notifications.TakeEvents(), first);

    EXPECT_STREQ(f.Setting("trigger.output.activationResponse").displayName, "Trigger|Output|Active");
    EXPECT_STREQ(f.Setting("trigger.input.polarity").displayName, "Trigger|Input|Polarity");
}

TEST(TriggerParamsForDcBrushlessDeviceFeatureTest, WritesChangeOnlyTheirFieldAndRefuseValuesOutsideIt) {
    TriggerBed<TriggerParamsForDcBrushlessDeviceFeature> f;
    f.bed.controller.Expect("00 05 01 11 50 01");
    // Setting the whole byte also fills the cache, so no load is needed before single fields are
    // changed.
    ASSERT_EQ(f.feature->SetTriggerParamsForDcBrushless(0x11), ResultCode::Success);
    f.bed.controller.Expect("00 05 01 10 50 01");
    // Polarity 2 means a clear bit: 0x11 loses bit 0 and becomes 0x10, with the output polarity in
    // bit 4 untouched.
    EXPECT_EQ(f.feature->SetSetting("trigger.input.polarity", Integer(2), std::nullopt), ResultCode::Success);

    f.bed.controller.Expect("00 05 01 C5 50 01");
    ASSERT_EQ(f.feature->SetTriggerParamsForDcBrushless(0xC5), ResultCode::Success);
    f.bed.controller.Expect("00 05 01 25 50 01");
    // The old field is cleared before the new value goes in: 0xC5 without its output response 0xC0
    // is 0x05, and adding 0x20 gives 0x25. Merely OR-ing the value in would send 0xE5.
    EXPECT_EQ(f.feature->SetSetting("trigger.output.activationResponse", Integer(32), std::nullopt),
              ResultCode::Success);
    EXPECT_TRUE(f.Met());

    // Each refused before anything is sent: a polarity other than 1 or 2, and
    // a response with bits of a neighbouring field (3 would flip the input
    // polarity, 0x30 the output polarity).
    const std::size_t sent = f.bed.controller.Requests().size();
    EXPECT_EQ(f.feature->SetSetting("trigger.input.polarity", Integer(3), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(f.feature->SetSetting("trigger.input.activationResponse", Integer(3), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_EQ(f.feature->SetSetting("trigger.output.activationResponse", Integer(0x30), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_EQ(f.bed.controller.Requests().size(), sent);
    ZORV_TriggerParamsForDcBrushless cached = 0;
    ASSERT_EQ(f.feature->GetTriggerParamsForDcBrushless(&cached, 0ms), ResultCode::Success);
    // The cache still holds the last accepted write, so none of the refused values got as far as
    // the stored byte.
    EXPECT_EQ(+cached, 0x25);
}

TEST(TriggerParamsForDcBrushlessDeviceFeatureTest, RepliesMustBeSixBytesForTheDevicesChannel) {
    TriggerBed<TriggerParamsForDcBrushlessDeviceFeature> f;
    ZORV_TriggerParamsForDcBrushless out = 0;
    EXPECT_EQ(f.feature->GetTriggerParamsForDcBrushless(&out, 0ms), ResultCode::DataNotLoaded);

    // Neither reply may end the wait: the first names channel 2, the second has the right channel
    // but seven bytes.
    f.bed.controller.Expect("01 05 01 00 50 01").Reply("02 05 02 53 01 50").Reply("02 05 01 00 81 50 53");
    EXPECT_EQ(f.feature->GetTriggerParamsForDcBrushless(&out, 200ms), ResultCode::Timeout);
    // Once the second packet has been logged as ignored, the checks below can rely on both replies
    // having been handled.
    EXPECT_TRUE(f.bed.log->WaitFor("Received HCMSG_MOT_GET_TRIGGER packet with unexpected size (7 bytes, expected 6). "
                                   "The packet was ignored.",
                                   60s));
    EXPECT_TRUE(f.notifications.Events().empty());
    EXPECT_EQ(f.feature->GetTriggerParamsForDcBrushless(&out, 0ms), ResultCode::DataNotLoaded);
}

TEST(TriggerParamsForStepperDeviceFeatureTest, TheByteReadsAsFieldsAndEnables) {
    TriggerBed<TriggerParamsForStepperDeviceFeature> f;
    f.Load("00");
    EXPECT_EQ(f.Integers(StepperNames), (std::vector<std::int64_t>{0, 0, 0, 0}));
    f.notifications.TakeEvents();
    f.Load("93");
    // 0x93 is 1001 0011: bits 0 and 1 are the input and output enables, bit 4 gives the input
    // response 16 and bit 7 the output response 128.
    EXPECT_EQ(f.Integers(StepperNames), (std::vector<std::int64_t>{16, 1, 128, 1}));
    // The recorder is emptied so that the next comparison sees only what the following load
    // causes.
    f.notifications.TakeEvents();

    // The output field is bits 2, 3 and 7: a change of bit 2 alone is that
    // setting's only.
    f.Load("97");
    EXPECT_EQ(f.notifications.TakeEvents(),
              (std::vector<std::string>{"#55", "trigger.output.activationResponse"}));
    // Bits 7 and 2 together, 0x80 + 0x04, make one value although the field is split around the
    // input response.
    EXPECT_EQ(+f.Setting("trigger.output.activationResponse").value.integerValue, 0x84);
}

TEST(TriggerParamsForStepperDeviceFeatureTest, WritesChangeOnlyTheirFieldAndRefuseValuesOutsideIt) {
    TriggerBed<TriggerParamsForStepperDeviceFeature> f;
    f.Load("33");
    f.bed.controller.Expect("00 05 01 32 50 01");
    // 0x33 loses bit 0 only and goes out as 0x32.
    EXPECT_EQ(f.feature->SetSetting("trigger.input.enabled", Boolean(false), std::nullopt), ResultCode::Success);

    f.bed.controller.Expect("00 05 01 84 50 01");
    ASSERT_EQ(f.feature->SetTriggerParamsForStepper(0x84), ResultCode::Success);
    f.bed.controller.Expect("00 05 01 08 50 01");
    // Both parts of the split field are replaced: 0x84 loses bits 2 and 7 before bit 3 is set,
    // giving 0x08.
    EXPECT_EQ(f.feature->SetSetting("trigger.output.activationResponse", Integer(8), std::nullopt),
              ResultCode::Success);
    f.bed.controller.Expect("00 05 01 78 50 01");
    // 0x70 fills the input field, bits 4 to 6, and joins the output response already there: 0x08 +
    // 0x70 = 0x78. Writing 0 afterwards brings the byte back to 0x08.
    EXPECT_EQ(f.feature->SetSetting("trigger.input.activationResponse", Integer(0x70), std::nullopt),
              ResultCode::Success);
    f.bed.controller.Expect("00 05 01 08 50 01");
    EXPECT_EQ(f.feature->SetSetting("trigger.input.activationResponse", Integer(0), std::nullopt),
              ResultCode::Success);
    EXPECT_TRUE(f.Met());

    const std::size_t sent = f.bed.controller.Requests().size();
    // 0x0D is a valid output response, 0x0C, plus bit 0, which belongs to the input enable.
    EXPECT_EQ(f.feature->SetSetting("trigger.output.activationResponse", Integer(0x0C + 1), std::nullopt),
              ResultCode::InvalidArgument);
    // The same 0x0C that fits the output field is refused here, because bits 2 and 3 lie outside
    // the input field.
    EXPECT_EQ(f.feature->SetSetting("trigger.input.activationResponse", Integer(0x0C), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_EQ(f.bed.controller.Requests().size(), sent);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
