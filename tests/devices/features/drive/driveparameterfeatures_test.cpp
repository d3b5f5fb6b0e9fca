/*
 * Checks the power, profile mode, track and settle, position loop and potentiometer parameter
 * features against a scripted controller. DriveCases builds a table of message ids, record sizes
 * and setting rows, and the shared ParameterFeaturesTest suite runs over its entries. Behaviour
 * peculiar to one feature is tested below the table with DriveBed, which holds a bed, the feature
 * and a notification recorder. A packet is scripted with Expect before the call that sends it, and
 * then result codes, cached values and notifications are compared. Steps within a test depend on
 * their order, because later packets carry values cached by earlier ones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/drive/positionloopparamsdevicefeature.h"
#include "devices/features/drive/potentiometerparamsdevicefeature.h"
#include "devices/features/drive/powerparamsdevicefeature.h"
#include "devices/features/drive/profilemodeparamsdevicefeature.h"
#include "devices/features/drive/tracksettleparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace Testing::ParameterSuite;
using namespace std::chrono_literals;
using Testing::Integer;
using Testing::ScriptedModuleBed;

using CommandPtr = std::shared_ptr<Protocol::Qel::StandardQelCommand>;

// Returns a factory instead of a feature, so that the feature can be built later on whichever bed
// the caller passes in. The inner lambda copies sCurveAllowed because it runs after this function
// has returned.
std::function<Handles(ScriptedModuleBed&)> ProfileMaker(bool sCurveAllowed) {
    return MakerFrom<ProfileModeParamsDeviceFeature>([sCurveAllowed](CommandPtr command) {
        return std::make_shared<ProfileModeParamsDeviceFeature>(FirmwareVersion(), std::move(command), sCurveAllowed);
    });
}

// Bit n of readOnlyMask stands for the setting with key n, in the numbering PotentiometerRows
// uses. Both must be given the same mask, or the expected read-only flags no longer match the
// feature under test.
std::function<Handles(ScriptedModuleBed&)> PotentiometerMaker(std::uint16_t readOnlyMask) {
    return MakerFrom<PotentiometerParamsDeviceFeature>([readOnlyMask](CommandPtr command) {
        return std::make_shared<PotentiometerParamsDeviceFeature>(FirmwareVersion(), std::move(command),
                                                                  readOnlyMask);
    });
}

// Builds the eight expected rows from their key. Even keys are deflections and odd keys are
// velocities, so keys 2n and 2n+1 form one pair that takes six bytes of the record: two for the
// deflection and four for the signed velocity. Four pairs give the 24-byte record.
std::vector<SettingRow> PotentiometerRows(std::uint16_t readOnlyMask) {
    std::vector<SettingRow> rows;
    const char* const displays[] = {"Deflection before motion", "Start velocity",
                                    "Deflection position 1",    "Velocity beyond position 1",
                                    "Deflection position 2",    "Velocity beyond position 2",
                                    "Deflection position 3",    "Velocity beyond position 3"};
    for (std::uint16_t key = 0; key < 8; ++key) {
        const bool velocity = key % 2 == 1;
        // The two kinds are numbered differently: deflections count from 0 and velocities from 1.
        // Key 4 becomes knobDeflection2 and key 5 becomes knobVelocity3, although both belong to
        // the pair at offset 12.
        const std::string leaf = velocity ? "knobVelocity" + std::to_string(key / 2 + 1)
                                          : "knobDeflection" + std::to_string(key / 2);
        // The offset is six bytes per pair, plus two to step over the deflection: key 5 gives (5 /
        // 2) * 6 + 2 = 14. The read-only flag is bit `key` of the mask. With 0xFD, binary
        // 11111101, bit 1 alone is clear, so key 1 at offset 2 is the one writable row.
        rows.push_back(SettingRow{"knob." + leaf, static_cast<std::uint16_t>((key / 2) * 6 + (velocity ? 2 : 0)),
                                  static_cast<std::uint8_t>(velocity ? 4 : 2), velocity,
                                  velocity ? I32Min : 0, velocity ? I32Max : 127,
                                  ((static_cast<unsigned>(readOnlyMask) >> key) & 1U) != 0, std::string("Knob|") + displays[key],
                                  static_cast<ZORV_ScaleType>(velocity ? 2 : 0),
                                  static_cast<ZORV_Unit>(velocity ? 1 : 0), {}});
    }
    return rows;
}

// Keeps the order of the rows, so the potentiometer cases expect their names in record order and
// not sorted.
std::vector<std::string> Names(const std::vector<SettingRow>& rows) {
    std::vector<std::string> names;
    for (const SettingRow& row : rows) {
        names.push_back(row.name);
    }
    return names;
}

// After the maker, an entry gives the ids of the set, request and get messages, then the record
// length in bytes and the notification id. For power these are 0x0426, 0x0427, 0x0428, 4 and 40,
// the same values that appear as 26 04, 27 04, 28 04 and #40 in the power test further down.
std::vector<FeatureCase> DriveCases() {
    const DiscreteValues profiles{
        {0, "Trapezoidal"}, {1, "Velocity Contouring"}, {2, "S-Curve"}, {3, "Electronic Gear"}};
    // Erases by key, so profile 3 keeps its number when profile 2 goes. The remaining choices are
    // 0, 1 and 3.
    DiscreteValues withoutSCurve = profiles;
    withoutSCurve.erase(2);
    // Both profile cases share everything except the S-curve flag and the expected choices. The
    // two must agree: a feature built with false has to offer the list without profile 2. The jerk
    // row comes first although its field lies behind the profile, at offset 2.
    const auto profileCase = [](const char* name, bool sCurveAllowed, DiscreteValues values) {
        return FeatureCase{name,
                           ProfileMaker(sCurveAllowed),
                           0x04E3,
                           0x04E4,
                           0x04E5,
                           10,
                           41,
                           "HCMSG_MOT_GET_PROFILEMODEPARAMS",
                           {{"move.jerk", 2, 4, false, 0, U32Max, false, "Move|Jerk", 8, 12, {}},
                            {"move.profile", 0, 2, false, {}, {}, false, "Move|Profile", 0, 0, std::move(values)}},
                           {"move.jerk", "move.profile"}};
    };
    // One mask goes to the feature and to the expected rows alike, so the two cannot drift apart
    // when a case is added.
    const auto potentiometerCase = [](const char* name, std::uint16_t readOnlyMask) {
        return FeatureCase{name,
                           PotentiometerMaker(readOnlyMask),
                           0x04B0,
                           0x04B1,
                           0x04B2,
                           24,
                           58,
                           "HCMSG_MOT_GET_POTPARAMS",
                           PotentiometerRows(readOnlyMask),
                           Names(PotentiometerRows(readOnlyMask))};
    };
    // Fills in what the position loop rows have in common: unsigned, writable and without discrete
    // values. Scale and unit default to 0, and just two rows below pass their own, scale and
    // errorLimit.
    const auto loop = [](const char* leaf, const char* display, std::uint16_t offset, std::uint8_t width,
                         std::int64_t minimum, std::int64_t maximum, ZORV_ScaleType scale = 0, ZORV_Unit unit = 0) {
        return SettingRow{std::string("controlLoops.position.") + leaf,
                          offset,
                          width,
                          false,
                          minimum,
                          maximum,
                          false,
                          std::string("Control Loops|Position|") + display,
                          scale,
                          unit,
                          {}};
    };
    // The rows list each field with its own offset, so they need not follow the record. In the
    // power entry moveFactor is listed first at offset 2, while restFactor occupies offset 0.
    return {
        {"Power",
         Maker<PowerParamsDeviceFeature>(),
         0x0426,
         0x0427,
         0x0428,
         4,
         40,
         "HCMSG_MOT_GET_POWERPARAMS",
         {{"power.moveFactor", 2, 2, false, 1, 100, false, "Power|Move Factor", 0, 13, {}},
          {"power.restFactor", 0, 2, false, 1, 100, false, "Power|Rest Factor", 0, 13, {}}},
         {"power.moveFactor", "power.restFactor"}},
        profileCase("ProfileMode", true, profiles),
        profileCase("ProfileModeWithoutSCurve", false, withoutSCurve),
        {"TrackSettle",
         Maker<TrackSettleParamsDeviceFeature>(),
         0x04E0,
         0x04E1,
         0x04E2,
         10,
         45,
         "HCMSG_MOT_GET_TRACKSETTLEPARAMS",
         {{"move.settleTime", 0, 2, false, 0, 32767, false, "Move|Settle Time", 6, 4, {}},
          {"move.settleWindow", 2, 2, false, 0, 65535, false, "Move|Settle Window", 1, 7, {}},
          {"move.trackWindow", 4, 2, false, 0, 65535, false, "Move|Track Window", 1, 7, {}}},
         {"move.settleTime", "move.settleWindow", "move.trackWindow"}},
        {"PositionLoopSingle",
         MakerFrom<PositionLoopParamsDeviceFeature>([](CommandPtr command) {
             // With the single scenario the setting names have no scenario part, as in
             // controlLoops.position.proportional. A feature built with scenarios 1, 2 and 3
             // refuses that same name.
             return std::make_shared<PositionLoopParamsDeviceFeature>(
                 FirmwareVersion(), std::vector<ZORV_PositionLoopScenario>{ZORV_PositionLoopScenario_Single},
                 std::move(command));
         }),
         0x04D7,
         0x04D8,
         0x04D9,
         22,
         39,
         "HCMSG_MOT_GET_POSITIONLOOPPARAMS",
         {loop("proportional", "Proportional", 0, 2, 0, 32767),
          loop("integral", "Integral", 2, 2, 0, 32767),
          loop("integralLimit", "Integral Limit", 4, 4, 0, I32Max),
          loop("derivative", "Derivative", 8, 2, 0, 32767),
          loop("servoCycles", "Servo Cycles", 10, 2, 1, 32767),
          loop("scale", "Scale", 12, 2, 0, 65535, 9, 0),
          loop("velocityFeedForward", "Velocity Feed Forward", 14, 2, 0, 32767),
          loop("accelerationFeedForward", "Acceleration Feed Forward", 16, 2, 0, 32767),
          loop("errorLimit", "Error Limit", 18, 4, 0, I32Max, 1, 7)},
         {"controlLoops.position.accelerationFeedForward", "controlLoops.position.derivative",
          "controlLoops.position.errorLimit", "controlLoops.position.integral", "controlLoops.position.integralLimit",
          "controlLoops.position.proportional", "controlLoops.position.scale", "controlLoops.position.servoCycles",
          "controlLoops.position.velocityFeedForward"},
         4,
         ResultCode::InvalidArgument},
        potentiometerCase("Potentiometer", 0xFD),
        potentiometerCase("PotentiometerAllWritable", 0),
    };
}

// CaseName supplies the suffix of each generated test name. GoogleTest needs these suffixes to be
// unique and made of letters, digits and underscores, so a second variant of a feature needs a
// name of its own.
INSTANTIATE_TEST_SUITE_P(DriveParameters, ParameterFeaturesTest, ::testing::ValuesIn(DriveCases()), CaseName);

// A feature of type F on a scripted controller at 0x50, channel 1, with its
// notifications recorded by name.
template <typename F>
class DriveBed {
public:
    // The arguments are whatever F's constructor takes after the firmware version: the command
    // first, then any product value such as the S-curve flag or the read-only mask.
    template <typename... Args>
    explicit DriveBed(Args&&... args)
        : feature(bed.module.Add(std::make_shared<F>(FirmwareVersion(), std::forward<Args>(args)...))) {
        // The recorder is attached before the bed is initialized, so nothing announced during
        // initialization is missed. The feature gets a plain pointer to it, which is why the
        // destructor has to detach it again.
        feature->RegisterNotificationConsumer(&notifications);
        bed.Initialize();
    }
    // Runs before the members are destroyed. The recorder is declared last and so dies first, and
    // without this call the feature would still hold its address.
    ~DriveBed() { feature->UnregisterNotificationConsumer(&notifications); }

    // A zero timeout reads the cached value without waiting for the controller. EXPECT is used
    // because the fatal ASSERT macros work only in functions that return void; after a failed read
    // the function still returns a value.
    std::int64_t Value(const std::string& name) {
        ZORV_Setting setting{};
        EXPECT_EQ(feature->GetSetting(name, setting, 0ms), ResultCode::Success) << name;
        return setting.value.integerValue;
    }
    ::testing::AssertionResult Met() const {
        // Returns an AssertionResult and not a bool, so that a failed EXPECT_TRUE prints the
        // controller's own description of what was expected and received.
        return bed.controller.AllExpectationsMet() ? ::testing::AssertionSuccess()
                                                   : ::testing::AssertionFailure() << bed.controller.Describe();
    }

    // The bed must stay the first member: the initializer of `feature` already uses it, and
    // members are built in the order they are declared.
    ScriptedModuleBed bed;
    std::shared_ptr<F> feature;
    Testing::NamedNotificationRecorder notifications;
};

CommandPtr NewCommand() { return std::make_shared<Protocol::Qel::StandardQelCommand>(); }

TEST(PowerParamsDeviceFeatureTest, TheRestFactorLeadsTheRecordAndTheRecordSetterSendsUnchecked) {
    DriveBed<PowerParamsDeviceFeature> f(NewCommand());
    // Ids and values are sent low byte first. In the reply, 06 00 is the data length: two bytes of
    // channel and the four-byte record. 32 00 is a rest factor of 50 and 64 00 a move factor of
    // 100.
    f.bed.controller.Expect("27 04 01 00 50 01").Reply("28 04 06 00 81 50 01 00 32 00 64 00");
    ASSERT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);
    // TakeEvents also empties the recorder, so a later check sees just what happened after this
    // point.
    EXPECT_EQ(f.notifications.TakeEvents(),
              (std::vector<std::string>{"#40", "power.moveFactor", "power.restFactor"}));
    EXPECT_EQ(f.Value("power.moveFactor"), 100);
    EXPECT_EQ(f.Value("power.restFactor"), 50);

    // Factors outside the settings' 1 to 100 go out as given.
    f.bed.controller.Expect("26 04 06 00 D0 01 01 00 32 00 00 00");
    // The initializer follows the record's field order, so this is a rest factor of 50 and a move
    // factor of 0. The settings path would bound the latter to at least 1.
    EXPECT_EQ(f.feature->SetPowerParams(ZORV_PowerParams{50, 0}), ResultCode::Success);
    ZORV_PowerParams cached{};
    ASSERT_EQ(f.feature->GetPowerParams(&cached, 0ms), ResultCode::Success);
    // The set has updated the cache without a reply from the controller. The unary plus makes a
    // temporary copy, so EXPECT_EQ binds its reference to that copy and not to the struct's field.
    EXPECT_EQ(+cached.moveFactor, 0);
    f.bed.controller.Expect("26 04 06 00 D0 01 01 00 65 00 64 00");
    EXPECT_EQ(f.feature->SetPowerParams(ZORV_PowerParams{101, 100}), ResultCode::Success);
    ASSERT_EQ(f.feature->GetPowerParams(&cached, 0ms), ResultCode::Success);
    EXPECT_EQ(+cached.restFactor, 101);
    EXPECT_TRUE(f.Met());
}

TEST(ProfileModeParamsDeviceFeatureTest, WithoutTheSCurveProfile2IsRefusedOnEveryPathButCachedFromTheController) {
    DriveBed<ProfileModeParamsDeviceFeature> f(NewCommand(), false);
    // A reply may carry profile 2: it is cached and shown.
    f.bed.controller.Expect("E4 04 01 00 50 01").Reply("E5 04 0C 00 81 50 01 00 02 00 10 00 00 00 AA BB CC DD");
    ASSERT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);
    EXPECT_EQ(f.Value("move.profile"), 2);
    f.notifications.TakeEvents();

    // Uses the cached jerk of 16 but zeroed reserved bytes, which lets the later packets show
    // whether a write took those bytes from the cache or from this record.
    ZORV_ProfileModeParams record{ZORV_ProfileMode_SCurve, 16, {}};
    EXPECT_EQ(f.feature->SetProfileModeParams(record), ResultCode::InvalidArgument);
    EXPECT_EQ(f.feature->SetSetting("move.profile", Integer(2), std::nullopt), ResultCode::InvalidArgument);
    constexpr std::int32_t Batch = 3;
    // Adding the value to a batch succeeds, as the profile is not tested until the batch is
    // completed. The refusal therefore comes from CompleteBatchUpdate, and nothing has been sent
    // by then.
    EXPECT_EQ(f.feature->SetSetting("move.profile", Integer(2), Batch), ResultCode::Success);
    EXPECT_EQ(f.feature->CompleteBatchUpdate(Batch), ResultCode::InvalidArgument);
    f.feature->AbandonBatchUpdate(Batch);
    EXPECT_EQ(f.bed.controller.Requests().size(), 1u);  // the load only
    EXPECT_TRUE(f.notifications.Events().empty());

    // The settings path tests no discrete values: 7 is sent, on the cached
    // jerk and reserved bytes.
    f.bed.controller.Expect("E3 04 0C 00 D0 01 01 00 07 00 10 00 00 00 AA BB CC DD");
    EXPECT_EQ(f.feature->SetSetting("move.profile", Integer(7), std::nullopt), ResultCode::Success);
    f.bed.controller.Expect("E3 04 0C 00 D0 01 01 00 03 00 10 00 00 00 00 00 00 00");
    // The record path sends the caller's whole record. The reserved bytes go out as zeros here,
    // where the settings path just above repeated the cached AA BB CC DD.
    record.profile = ZORV_ProfileMode_ElectronicGear;
    EXPECT_EQ(f.feature->SetProfileModeParams(record), ResultCode::Success);
    EXPECT_TRUE(f.Met());

    // A change in the reserved bytes alone: the notification, no setting.
    f.notifications.TakeEvents();
    // The cache equals this record after the set above, so the reserved byte is the one difference
    // StoreParams can find.
    record.reserved[3] = 1;
    ASSERT_EQ(f.feature->StoreParams(record), ResultCode::Success);
    EXPECT_EQ(f.notifications.Events(), std::vector<std::string>{"#41"});
}

TEST(ProfileModeParamsDeviceFeatureTest, WithTheSCurveProfile2IsSent) {
    // No load comes first: a whole record can be set before anything has been received, since no
    // field has to be filled in from the cache.
    DriveBed<ProfileModeParamsDeviceFeature> f(NewCommand(), true);
    f.bed.controller.Expect("E3 04 0C 00 D0 01 01 00 02 00 05 00 00 00 00 00 00 00");
    EXPECT_EQ(f.feature->SetProfileModeParams(ZORV_ProfileModeParams{ZORV_ProfileMode_SCurve, 5, {}}),
              ResultCode::Success);
    EXPECT_TRUE(f.Met());
}

TEST(TrackSettleParamsDeviceFeatureTest, OneWindowWrittenAloneCarriesTheCachedRestAndTheSettleTimeStopsAt32767) {
    DriveBed<TrackSettleParamsDeviceFeature> f(NewCommand());
    f.bed.controller.Expect("E1 04 01 00 50 01").Reply("E2 04 0C 00 81 50 01 00 40 9C 02 00 03 00 01 02 03 04");
    ASSERT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);
    // 40 9C is 0x9C40, or 40000, which is above the setting's maximum of 32767.
    EXPECT_EQ(f.Value("move.settleTime"), 40000);  // only writes are bounded

    f.bed.controller.Expect("E0 04 0C 00 D0 01 01 00 40 9C 02 00 FF FF 01 02 03 04");
    // The cached settle time of 40000 is sent back unchanged. The bounds apply to the value being
    // written and not to the rest of the record, so an out-of-range field does not block writes to
    // its neighbours.
    EXPECT_EQ(f.feature->SetSetting("move.trackWindow", Integer(65535), std::nullopt), ResultCode::Success);
    EXPECT_EQ(f.feature->SetSetting("move.settleTime", Integer(32768), std::nullopt), ResultCode::InvalidArgument);
    f.bed.controller.Expect("E0 04 0C 00 D0 01 01 00 FF 7F 02 00 FF FF 01 02 03 04");
    // FF 7F is 32767, the highest value accepted. The track window in this packet is FF FF, taken
    // from the previous write, which shows that a successful set refreshes the cache.
    EXPECT_EQ(f.feature->SetSetting("move.settleTime", Integer(32767), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(f.Met());
}

TEST(PotentiometerParamsDeviceFeatureTest, TheStartVelocityAloneIsWritableOnTheStageAndRepliesAreShownUnbounded) {
    DriveBed<PotentiometerParamsDeviceFeature> f(NewCommand(), std::uint16_t{0xFD});
    f.bed.controller.Expect("B1 04 01 00 50 01")
        .Reply("B2 04 1A 00 81 50 01 00 C8 00 0C FE FF FF 14 00 E8 03 00 00 1E 00 D0 07 00 00 28 00 B8 0B 00 00");
    ASSERT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);
    // The reply holds C8 00, or 200, above the setting's maximum of 127. The velocity bytes 0C FE
    // FF FF are read as a signed value, -500.
    EXPECT_EQ(f.Value("knob.knobDeflection0"), 200);
    EXPECT_EQ(f.Value("knob.knobVelocity1"), -500);

    f.bed.controller.Expect(
        "B0 04 1A 00 D0 01 01 00 C8 00 F4 01 00 00 14 00 E8 03 00 00 1E 00 D0 07 00 00 28 00 B8 0B 00 00");
    // Four bytes change in the packet, from -500 to 500 (F4 01 00 00). The first deflection goes
    // back as 200, although it is over its bound and read-only as a setting.
    EXPECT_EQ(f.feature->SetSetting("knob.knobVelocity1", Integer(500), std::nullopt), ResultCode::Success);
    EXPECT_EQ(f.feature->SetSetting("knob.knobDeflection2", Integer(5), std::nullopt), ResultCode::ItemIsReadOnly);

    // The record path checks nothing.
    f.bed.controller.Expect(
        "B0 04 1A 00 D0 01 01 00 FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // Deflection 255 is over 127, and the other fields overwrite seven values of which six are
    // read-only as settings. Neither the bounds nor the mask stops the record.
    EXPECT_EQ(f.feature->SetPotentiometerParams(ZORV_PotentiometerParams{255, 0, 0, 0, 0, 0, 0, 0}),
              ResultCode::Success);
    EXPECT_TRUE(f.Met());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
