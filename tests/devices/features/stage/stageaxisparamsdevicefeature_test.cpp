/*
 * Checks how a 72-byte stage record becomes settings, notifications and a connected product
 * description, for a general feature and a stepper variant. Both run through the shared parameter
 * suite using the row tables built here. The remaining tests mostly hand a record straight to a
 * feature on a scripted bed, which fills its cache, and then read settings or build the product
 * from that cache. The general feature derives its scale factors from encoder counts, axis and
 * gearbox ratio through a provider, while the stepper variant takes them from the record itself.
 */
#include "devices/features/stage/stageaxisparamsdevicefeature.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/features/stage/brushlessmotionscalefactorprovider.h"
#include "devices/features/stage/piezoinertialmotormotionscalefactorprovider.h"
#include "devices/features/stage/wybornstepper_stageaxisparamsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace Testing::ParameterSuite;
using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::ScriptedModuleBed;

const BrushlessMotionScaleFactorProvider Brushless;
const PiezoInertialMotorMotionScaleFactorProvider Inertial;

// Enters the expected velocity factor once and the acceleration factor twice. For 20000 counts,
// 20000 * T * 65536 is 134217.728 and 20000 * T * T * 65536 is 13.7438953472.
constexpr double T = 0.0001024;

// The ids have gaps; 7 is not among them, which is why later tests use it as the unlisted axis.
const DiscreteValues AxisNames{{1, "Unknown"}, {3, "Rotary"}, {16, "X"},    {17, "Y"},   {18, "Single"},
                               {19, "Pitch"},  {20, "Roll"},  {21, "Yaw"}, {22, "Z"},   {33, "Goniometer"}};

// Row order matters: counted from 0, a row's position is the key that UpdateParams takes, so the
// position limits are 5 and 6. Those two are also the signed rows and the ones not marked
// read-only. The mask applies to the word at offset 0, which the stepper variant splits into two
// settings.
std::vector<SettingRow> SharedRows(std::uint32_t productIdMask) {
    return {
        {"stage.partNumber", 4, 16, false, {}, {}, true, "Stage|Part Number", 0, 0, {}, ZORV_ValueType_String},
        {"stage.stageProductId", 0, 2, false, {}, {}, true, "Stage|Stage Product Id", 0, 0, {},
         ZORV_ValueType_Integer, productIdMask},
        {"stage.serialNumber", 20, 4, false, {}, {}, true, "Stage|Serial Number", 0, 0, {}},
        {"stage.stageAxisId", 2, 2, false, {}, {}, true, "Stage|Stage Axis Id", 0, 0, AxisNames},
        {"stage.countsPerUnit", 24, 4, false, {}, {}, true, "Stage|Encoder Counts per Unit", 0, 0, {}},
        {"stage.minPosition", 28, 4, true, I32Min, I32Max, false, "Stage|Min. Position", 1, 7, {}},
        {"stage.maxPosition", 32, 4, true, I32Min, I32Max, false, "Stage|Max. Position", 1, 7, {}},
        {"stage.maxAcceleration", 36, 4, false, {}, {}, true, "Stage|Max. Acceleration", 3, 9, {}},
        {"stage.maxDeceleration", 40, 4, false, {}, {}, true, "Stage|Max. Deceleration", 7, 9, {}},
        {"stage.maxVelocity", 44, 4, false, {}, {}, true, "Stage|Max. Velocity", 2, 8, {}},
    };
}

std::vector<std::string> Names(const std::vector<SettingRow>& rows) {
    std::vector<std::string> names;
    for (const SettingRow& row : rows) {
        names.push_back(row.name);
    }
    return names;
}

// The three message ids are, in order, the write, the request and the reply. 72 is the payload
// length, and 43 is the number that shows up as "#43" among the recorded notifications.
std::vector<FeatureCase> StageCases() {
    std::vector<SettingRow> stage = SharedRows(0);
    // Becomes key 10, after the ten shared rows. It belongs to the general feature when its ratio
    // source is the record.
    stage.push_back({"stage.gearboxRatio", 48, 2, false, {}, {}, true, "Stage|Gearbox Ratio", 0, 0, {}});
    // 0x7FFF keeps the low 15 bits as the product id; the row added next reads the remaining bit,
    // 0x8000, from the same two bytes.
    std::vector<SettingRow> stepper = SharedRows(0x7FFF);
    stepper.push_back({"stage.autoIdentPresent", 0, 2, false, {}, {}, true, "Stage|Automatic Identification Present",
                       0, 0, {}, ZORV_ValueType_Boolean, 0x8000});
    return {
        {"StageAxis",
         MakerFrom<StageAxisParamsDeviceFeature>([](std::shared_ptr<Protocol::Qel::StandardQelCommand> command) {
             // Needs its own maker because this constructor also takes the ratio source, the
             // open-loop permission (false here) and the scale factor provider.
             return std::make_shared<StageAxisParamsDeviceFeature>(
                 FirmwareVersion(), StageAxisParamsGearboxRatioSource::FromParams, false, Brushless, std::move(command));
         }),
         0x04F0, 0x04F1, 0x04F2, 72, 43, "HCMSG_MOT_GET_STAGEAXISPARAMS", stage, Names(stage)},
        {"UniversalStepperStageAxis", Maker<WybornStepper_StageAxisParamsDeviceFeature>(), 0x04F0, 0x04F1, 0x04F2, 72,
         43, "HCMSG_MOT_GET_STAGEAXISPARAMS", stepper, Names(stepper)},
    };
}

INSTANTIATE_TEST_SUITE_P(StageParameters, ParameterFeaturesTest, ::testing::ValuesIn(StageCases()), CaseName);

// Copies the struct's memory as it lies, so the payload follows the host's byte order and the
// struct's exact layout. A change to the layout changes the bytes these tests send and expect.
Bytes ToBytes(const ZORV_StageAxisParams& record) {
    Bytes bytes(sizeof(record));
    std::memcpy(bytes.data(), &record, sizeof(record));
    return bytes;
}

// A stage whose part number fills its field: the serial number's bytes
// follow it directly.
ZORV_StageAxisParams Stage(ZORV_StageAxisId axis, std::uint32_t counts, std::uint16_t ratio = 1) {
    // Zeroes the fields not set below, among them the record's own scale factors, which the
    // stepper test fills in itself.
    ZORV_StageAxisParams record{};
    record.stageProductId = 0x0042;
    record.stageAxisId = axis;
    std::memcpy(record.partNumber, "ABCDEFGHIJKLMNOP", 16);
    record.serialNumber = 0x5A5A5A5A;  // "ZZZZ"
    record.countsPerUnit = counts;
    // Limits are in device units; with 20000 counts per unit, -40000 and 100000 become -2 and 5.
    record.minPosition = -40000;
    record.maxPosition = 100000;
    record.maxAcceleration = 5000;
    record.maxDeceleration = 7000;
    record.maxVelocity = 6000;
    record.gearboxRatio = ratio;
    return record;
}

// A feature on a bound bed; replies are handed in as the reader would.
template <typename Feature>
struct StageBed {
    // Adds the feature to the module before the bed is initialised, and registers the recorder in
    // between so that it sees events from the first record on. Extra arguments go to the feature's
    // constructor ahead of the command, which comes last.
    template <typename... Args>
    explicit StageBed(Args&&... args)
        : feature(bed.module.Add(std::make_shared<Feature>(std::forward<Args>(args)...,
                                                           std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        feature->RegisterNotificationConsumer(&notifications);
        bed.Initialize();
    }
    // Runs before the members are destroyed, so the feature lets go of the recorder while both
    // still exist.
    ~StageBed() { feature->UnregisterNotificationConsumer(&notifications); }

    // A failed assertion here ends this helper but not the calling test, which then goes on
    // without the record in the cache.
    void Receive(const ZORV_StageAxisParams& record) {
        ASSERT_TRUE(feature->ProcessQelMessage(0x04F2, DataPacket(0x04F2, ToBytes(record), true, 72)));
    }
    // Uses EXPECT because a fatal assertion cannot return from a function with a result; on
    // failure the caller gets whatever the zeroed setting holds. The zero timeout means the record
    // should have been received first.
    ZORV_Setting Setting(const std::string& name) {
        ZORV_Setting setting{};
        EXPECT_EQ(feature->GetSetting(name, setting, 0ms), ResultCode::Success) << name;
        return setting;
    }

    // The constructor takes the feature from this bed's module, so the bed must stay declared
    // ahead of it.
    ScriptedModuleBed bed;
    std::shared_ptr<Feature> feature;
    Testing::NamedNotificationRecorder notifications;
};

TEST(StageAxisParamsBuilderTest, BuildsTheStageFromItsCountsAxisAndRatio) {
    using Source = StageAxisParamsGearboxRatioSource;
    struct Case {
        const char* what;
        Source source;
        const IMotionScaleFactorProvider* provider;
        ZORV_StageAxisId axisId;
        std::uint32_t counts;
        std::uint16_t ratio;
        std::uint16_t axis, movement, unit;
        double distance, velocity, acceleration;
    };
    // Rotary axes divide counts by 360, so 3600 counts give 10 per degree, while linear and
    // unknown axes use them as they are. The ratio 7 in the first row is ignored because its
    // source is None. With FromParams, a ratio of 3 multiplies distance and velocity by 3 but
    // acceleration by 9. The inertial provider returns the distance factor for all three and
    // leaves the ratio 5 out.
    const Case cases[] = {
        {"linear X", Source::None, &Brushless, 16, 20000, 7, 3, 1, 1, 20000, 134217.728, 13.7438953472},
        {"rotary", Source::None, &Brushless, 3, 3600, 1, 2, 2, 2, 10, 67.108864, 0.0068719476736},
        {"pitch is rotary", Source::None, &Brushless, 19, 3600, 1, 6, 3, 2, 10, 67.108864, 0.0068719476736},
        {"goniometer", Source::None, &Brushless, 33, 3600, 1, 9, 3, 2, 10, 67.108864, 0.0068719476736},
        {"unknown axis", Source::None, &Brushless, 1, 3600, 1, 0, 0, 0, 3600, 3600 * T * 65536,
         3600 * T * T * 65536},
        {"unlisted axis", Source::None, &Brushless, 7, 3600, 1, 0, 0, 0, 3600, 3600 * T * 65536,
         3600 * T * T * 65536},
        {"ratio twice in acceleration", Source::FromParams, &Brushless, 16, 1000, 3, 3, 1, 1, 3000,
         1000 * 3 * T * 65536, 1000 * 9 * T * T * 65536},
        {"inertial rotary", Source::None, &Inertial, 3, 3600, 5, 2, 2, 2, 10, 10, 10},
        {"inertial linear", Source::FromParams, &Inertial, 22, 2000, 5, 5, 1, 1, 2000, 2000, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageBed<StageAxisParamsDeviceFeature> stage(FirmwareVersion(), c.source, false, *c.provider);
        stage.Receive(Stage(c.axisId, c.counts, c.ratio));

        ZORV_ConnectedProductInfo info{};
        ASSERT_EQ(stage.feature->BuildConnectedProductInfo(info), ResultCode::Success);
        EXPECT_STREQ(info.name, "ABCDEFGHIJKLMNOP");  // never runs into the serial number
        // The unary plus passes a copy, so the macro's reference parameter does not bind to the
        // field itself, which a packed struct would not allow.
        EXPECT_EQ(+info.axisType, c.axis);
        EXPECT_EQ(+info.movementType, c.movement);
        EXPECT_EQ(+info.unitType, c.unit);
        EXPECT_DOUBLE_EQ(info.distanceScaleFactor, c.distance);
        // The tolerance is relative, since the same product multiplied in another order may round
        // differently in its last digits.
        EXPECT_NEAR(info.velocityScaleFactor, c.velocity, 1e-12 * c.velocity);
        EXPECT_NEAR(info.accelerationScaleFactor, c.acceleration, 1e-12 * c.acceleration);
        // Each limit is divided by its own factor: positions by distance, velocity by velocity,
        // acceleration by acceleration.
        EXPECT_DOUBLE_EQ(info.minPosition, -40000 / info.distanceScaleFactor);
        EXPECT_DOUBLE_EQ(info.maxPosition, 100000 / info.distanceScaleFactor);
        EXPECT_DOUBLE_EQ(info.maxVelocity, 6000 / info.velocityScaleFactor);
        EXPECT_DOUBLE_EQ(info.maxAcceleration, 5000 / info.accelerationScaleFactor);
        EXPECT_TRUE(stage.bed.controller.Requests().empty());  // built from the cache
    }
}

TEST(StageAxisParamsBuilderTest, ZeroCountsBuildTheOpenLoopProductOnlyWhereAllowed) {
    ZORV_ConnectedProductInfo untouched;
    // A recognisable fill byte, so that the comparison after the refused build would reveal a
    // partial write.
    std::memset(&untouched, 0xEE, sizeof(untouched));

    StageBed<StageAxisParamsDeviceFeature> closed(FirmwareVersion(), StageAxisParamsGearboxRatioSource::FromParams,
                                                  false, Brushless);
    EXPECT_FALSE(closed.feature->IsOpenLoopConnectedProductAllowed());
    closed.Receive(Stage(16, 0));
    ZORV_ConnectedProductInfo info = untouched;
    EXPECT_EQ(closed.feature->BuildConnectedProductInfo(info), ResultCode::InvalidArgument);
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof(info)), 0);

    // The third argument now permits the open-loop product, so zero counts lead to a placeholder
    // instead of InvalidArgument.
    StageBed<StageAxisParamsDeviceFeature> open(FirmwareVersion(), StageAxisParamsGearboxRatioSource::None, true,
                                                Inertial);
    open.Receive(Stage(16, 0));
    info = ZORV_ConnectedProductInfo{};
    // Leftovers in the output, to prove that the build clears the whole struct and not just the
    // name.
    info.unitType = 9;
    info.maxVelocity = 9;
    ASSERT_EQ(open.feature->BuildConnectedProductInfo(info), ResultCode::Success);
    EXPECT_STREQ(info.name, "Unknown Product");
    ZORV_ConnectedProductInfo expected{};
    // The 15 characters are copied without a terminator; the zeroed struct supplies it.
    std::memcpy(expected.name, "Unknown Product", 15);
    EXPECT_EQ(std::memcmp(&info, &expected, sizeof(info)), 0);
}

TEST(StageAxisParamsBuilderTest, AZeroGearboxRatioGivesZeroFactorsAndUnboundedLimits) {
    StageBed<StageAxisParamsDeviceFeature> stage(FirmwareVersion(), StageAxisParamsGearboxRatioSource::FromParams,
                                                 false, Brushless);
    // 20000 * 0 makes the distance factor 0, and floating-point division then turns -40000 and
    // 100000 into minus and plus infinity. The build still reports success, so callers have to
    // expect infinite limits.
    stage.Receive(Stage(16, 20000, 0));
    ZORV_ConnectedProductInfo info{};
    ASSERT_EQ(stage.feature->BuildConnectedProductInfo(info), ResultCode::Success);
    EXPECT_EQ(+info.distanceScaleFactor, 0);
    EXPECT_EQ(+info.velocityScaleFactor, 0);
    EXPECT_EQ(+info.accelerationScaleFactor, 0);
    EXPECT_TRUE(std::isinf(+info.minPosition) && info.minPosition < 0);
    EXPECT_TRUE(std::isinf(info.maxPosition) && info.maxPosition > 0);
}

TEST(StageAxisParamsBuilderTest, WithNothingCachedItLoadsTheRecordOnce) {
    StageBed<StageAxisParamsDeviceFeature> stage(FirmwareVersion(), StageAxisParamsGearboxRatioSource::None, false,
                                                 Brushless);
    // Message 0x04F1 asks for the record and 0x04F2 brings it back. No record was handed in
    // beforehand, so the first build has to fetch it.
    stage.bed.controller.Expect("F1 04 01 00 50 01")
        .Reply(DataPacket(0x04F2, ToBytes(Stage(16, 20000)), true, 72));
    ZORV_ConnectedProductInfo info{};
    ASSERT_EQ(stage.feature->BuildConnectedProductInfo(info), ResultCode::Success);
    EXPECT_DOUBLE_EQ(info.distanceScaleFactor, 20000);
    ASSERT_EQ(stage.feature->BuildConnectedProductInfo(info), ResultCode::Success);
    // Two builds but one request: the second is served from the record that the first one loaded.
    EXPECT_EQ(stage.bed.controller.Requests().size(), 1u);
    EXPECT_TRUE(stage.bed.controller.AllExpectationsMet()) << stage.bed.controller.Describe();
}

TEST(StageAxisParamsBuilderTest, AnUnboundFeatureBuildsNothing) {
    ScriptedModuleBed bed;
    // Created without being added to the bed's module, so the build stops with NotInitialized and
    // leaves the output name empty.
    auto feature = std::make_shared<StageAxisParamsDeviceFeature>(
        FirmwareVersion(), StageAxisParamsGearboxRatioSource::None, false, Brushless,
        std::make_shared<Protocol::Qel::StandardQelCommand>());
    ZORV_ConnectedProductInfo info{};
    EXPECT_EQ(feature->BuildConnectedProductInfo(info), ResultCode::NotInitialized);
    EXPECT_EQ(+info.name[0], '\0');
}

TEST(StageAxisParamsTest, OnlyThePositionLimitsAreWritten) {
    StageBed<StageAxisParamsDeviceFeature> stage(FirmwareVersion(), StageAxisParamsGearboxRatioSource::FromParams,
                                                 false, Brushless);
    ZORV_StageAxisParams record = Stage(16, 20000);
    stage.Receive(record);
    for (std::uint16_t key = 0; key <= 10; ++key) {
        // Every key from 0 to 10 except the two position limits is refused, and nothing is sent
        // for them.
        if (key != 5 && key != 6) {
            EXPECT_EQ(stage.feature->UpdateParams(key, Testing::Integer(1), std::nullopt), ResultCode::InvalidArgument)
                << key;
        }
    }
    EXPECT_TRUE(stage.bed.controller.Requests().empty());

    // 0x1FFFFFFF9 does not fit the 4-byte field; its low half, 0xFFFFFFF9, is -7 when read as
    // signed.
    record.maxPosition = -7;  // the low 32 bits, signed
    // A write carries the whole record, not just the changed field. The other values come from the
    // cached copy, which is why a record is received first.
    stage.bed.controller.Expect(DataPacket(0x04F0, ToBytes(record), false, 72));
    EXPECT_EQ(stage.feature->UpdateParams(6, Testing::Integer(0x1FFFFFFF9LL), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(stage.bed.controller.AllExpectationsMet()) << stage.bed.controller.Describe();
}

TEST(StageAxisParamsTest, AShortReplyIsLoggedAndLeavesTheCacheAlone) {
    StageBed<StageAxisParamsDeviceFeature> stage(FirmwareVersion(), StageAxisParamsGearboxRatioSource::None, false,
                                                 Brushless);
    // The payload is cut to 70 bytes; with 8 bytes of header that makes the 78 in the log text,
    // against 72 + 8 = 80 expected.
    EXPECT_FALSE(stage.feature->ProcessQelMessage(0x04F2, DataPacket(0x04F2, ToBytes(Stage(16, 1)), true, 70)));
    // The 60 seconds are an upper bound for the log line to turn up, not a fixed delay.
    EXPECT_TRUE(stage.bed.log->WaitFor("Received HCMSG_MOT_GET_STAGEAXISPARAMS packet with unexpected size (78 bytes, "
                                       "expected 80). The packet was ignored.",
                                       60s));
    ZORV_StageAxisParams out{};
    // With a zero timeout the cache alone answers, and DataNotLoaded shows that the short packet
    // did not fill it.
    EXPECT_EQ(stage.feature->GetStageAxisParams(&out, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(stage.notifications.Events().empty());
}

TEST(StageAxisParamsTest, WithoutTheGearboxSourceTheRatioIsNeitherPublishedNorUsed) {
    StageBed<StageAxisParamsDeviceFeature> stage(FirmwareVersion(), StageAxisParamsGearboxRatioSource::None, false,
                                                 Brushless);
    std::vector<std::shared_ptr<ISettingStore>> stores;
    stage.feature->GetSettingStores(stores);
    // Ten stores match the ten shared rows; the gearbox ratio has none.
    EXPECT_EQ(stores.size(), 10u);
    stage.Receive(Stage(16, 20000, 1));
    // Drops the events of the first record, so that what follows belongs to the second one alone.
    stage.notifications.TakeEvents();
    stage.Receive(Stage(16, 20000, 9));
    // Just the ratio differs between the two records, so the notification for the record itself
    // arrives with no setting named after it.
    EXPECT_EQ(stage.notifications.Events(), (std::vector<std::string>{"#43"}));
    ZORV_ConnectedProductInfo info{};
    ASSERT_EQ(stage.feature->BuildConnectedProductInfo(info), ResultCode::Success);
    // Using the ratio of 9 would have given 180000.
    EXPECT_DOUBLE_EQ(info.distanceScaleFactor, 20000);
}

TEST(UniversalStepperStageAxisTest, TheFirstWordIsAProductIdAndAnIdentificationFlag) {
    struct Case {
        std::uint16_t word;
        ZORV_StageProductId id;
        bool flagSetting;
        bool autoId;
    };
    // The flag works inverted: with the top bit clear, the setting reads true. 0x8005 yields id 5
    // and false. IsAutoIdPresent asks for more than the setting, since id 1 gives false although
    // its top bit is clear.
    const Case cases[] = {{0x0005, 5, true, true}, {0x8005, 5, false, false}, {0x0001, 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        StageBed<WybornStepper_StageAxisParamsDeviceFeature> stage{FirmwareVersion()};
        // An arbitrary start value, to show that a failed read before the first record leaves the
        // output alone.
        ZORV_StageProductId id = 77;
        EXPECT_FALSE(stage.feature->GetStageProductId(id));
        EXPECT_EQ(id, 77);
        EXPECT_FALSE(stage.feature->IsAutoIdPresent());

        ZORV_StageAxisParams record = Stage(16, 0);
        record.stageProductId = c.word;
        stage.Receive(record);
        ASSERT_TRUE(stage.feature->GetStageProductId(id));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(+stage.Setting("stage.stageProductId").value.integerValue, c.id);
        EXPECT_EQ(stage.Setting("stage.autoIdentPresent").value.booleanValue, c.flagSetting ? 1 : 0);
        EXPECT_EQ(stage.feature->IsAutoIdPresent(), c.autoId);
    }
}

TEST(UniversalStepperStageAxisTest, ItsFlagChangesAloneUpdateOnlyTheFlagSetting) {
    StageBed<WybornStepper_StageAxisParamsDeviceFeature> stage{FirmwareVersion()};
    ZORV_StageAxisParams record = Stage(16, 0);
    record.stageProductId = 0x0005;
    stage.Receive(record);
    stage.notifications.TakeEvents();
    // Sets the top bit and keeps id 5. Although both settings share this word, the comparison is
    // made per masked value, so the product id is not announced as changed.
    record.stageProductId = 0x8005;
    stage.Receive(record);
    EXPECT_EQ(stage.notifications.Events(), (std::vector<std::string>{"#43", "stage.autoIdentPresent"}));
}

TEST(UniversalStepperStageAxisTest, BuildsFromTheRecordsOwnFactors) {
    struct Case {
        ZORV_StageAxisId axisId;
        std::uint16_t axis, movement, unit;
        double distance;
    };
    // Only the distance factor of a rotary axis is per revolution.
    const Case cases[] = {{3, 2, 2, 2, 10}, {19, 6, 3, 2, 10}, {16, 3, 1, 1, 3600}, {1, 0, 1, 1, 3600},
                          {7, 0, 1, 1, 3600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axisId);
        StageBed<WybornStepper_StageAxisParamsDeviceFeature> stage{FirmwareVersion()};
        ZORV_StageAxisParams record = Stage(c.axisId, 0);  // no counts: not looked at
        // These three values are exact as float, so they widen to double without error and can be
        // compared tightly below.
        record.distanceScaleFactor = 3600.0f;
        record.velocityScaleFactor = 1000.0f;
        record.accelerationScaleFactor = 0.5f;
        stage.Receive(record);
        ZORV_ConnectedProductInfo info{};
        ASSERT_EQ(stage.feature->BuildConnectedProductInfo(info), ResultCode::Success);
        EXPECT_STREQ(info.name, "ABCDEFGHIJKLMNOP");
        EXPECT_EQ(+info.axisType, c.axis);
        EXPECT_EQ(+info.movementType, c.movement);
        EXPECT_EQ(+info.unitType, c.unit);
        EXPECT_DOUBLE_EQ(info.distanceScaleFactor, c.distance);
        EXPECT_DOUBLE_EQ(info.velocityScaleFactor, 1000);
        EXPECT_DOUBLE_EQ(info.accelerationScaleFactor, 0.5);
        EXPECT_DOUBLE_EQ(info.minPosition, -40000 / c.distance);
        // 6000 / 1000 gives 6, and 5000 / 0.5 gives the 10000 below, on rotary axes too because
        // these two factors are not divided by 360.
        EXPECT_DOUBLE_EQ(info.maxVelocity, 6);
        EXPECT_DOUBLE_EQ(info.maxAcceleration, 10000);
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
