/*
 * Checks the joystick and display settings of a panel feature whose constructor flags decide which
 * settings exist, while its 34-byte record is sent and stored whole. ProductMaker and
 * TesselMmiCases run the shared suite with one combination of flags. PanelBed builds a feature
 * with given flags, records its notifications and loads a starting record, after which the tests
 * compare published names, limits, exact packets and events. The load comes before the setting
 * writes because such a write sends the cached record with one field changed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/io/tesselmmiparamsdevicefeature.h"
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
using Testing::Integer;
using Testing::ScriptedModuleBed;

// The products' flags: joystick settings, no third preset, no sensitivity.
std::function<Handles(ScriptedModuleBed&)> ProductMaker() {
    // This constructor takes three flags, so the maker is written out here. The `get` lambda keeps
    // a raw pointer and is valid only while the feature lives; `handles` carries the shared
    // pointer beside it. Its buffer arrives as plain bytes and must have room for a whole
    // ZORV_TesselMmiParams.
    return [](ScriptedModuleBed& bed) {
        auto feature = bed.module.Add(std::make_shared<TesselMmiParamsDeviceFeature>(
            FirmwareVersion(), false, false, true, std::make_shared<Protocol::Qel::StandardQelCommand>()));
        Handles handles{feature, feature.get(), feature.get(), feature.get(), nullptr};
        handles.get = [raw = feature.get()](std::byte* out, std::chrono::milliseconds wait) {
            return raw->GetTesselMmiParams(reinterpret_cast<ZORV_TesselMmiParams*>(out), wait);
        };
        return handles;
    };
}

// The rows cover the first 26 of the record's 34 bytes. The third preset (offset 26), the
// sensitivity (30) and two reserved bytes (32) have no setting under the product flags. The last
// list holds the same nine names in alphabetical order, not in record order. The 19 comes back as
// the event "#19" in the last test.
std::vector<FeatureCase> TesselMmiCases() {
    return {{"TesselMmi",
             ProductMaker(),
             0x0520,
             0x0521,
             0x0522,
             34,
             19,
             "HCMSG_MOT_GET_TESSELMMIPARAMS",
             {{"joystick.mode", 0, 2, false, {}, {}, false, "Joystick|Mode", 0, 0,
               {{1, "Controls Velocity"}, {2, "Jogs"}, {3, "Goes to Position"}}},
              {"joystick.maxVelocity", 2, 4, false, 0, U32Max, false, "Joystick|Max. Velocity", 2, 8, {}},
              {"joystick.acceleration", 6, 4, false, 0, U32Max, false, "Joystick|Acceleration", 3, 9, {}},
              {"joystick.directionSense", 10, 2, false, {}, {}, false, "Joystick|Direction Sense", 0, 0,
               {{0, "Disabled"}, {1, "Normal"}, {2, "Inverted"}}},
              {"joystick.presetPosition1", 12, 4, true, I32Min, I32Max, false, "Joystick|Preset Position 1", 1, 7, {}},
              {"joystick.presetPosition2", 16, 4, true, I32Min, I32Max, false, "Joystick|Preset Position 2", 1, 7, {}},
              {"display.brightness", 20, 2, false, 0, 100, false, "Display|Brightness", 5, 0, {}},
              {"display.timeout", 22, 2, false, 0, 480, false, "Display|Timeout", 6, 10, {}},
              {"display.dimLevel", 24, 2, false, 0, 10, false, "Display|Dim Level", 5, 0, {}}},
             {"display.brightness", "display.dimLevel", "display.timeout", "joystick.acceleration",
              "joystick.directionSense", "joystick.maxVelocity", "joystick.mode", "joystick.presetPosition1",
              "joystick.presetPosition2"}}};
}

INSTANTIATE_TEST_SUITE_P(TesselMmi, ParameterFeaturesTest, ::testing::ValuesIn(TesselMmiCases()), CaseName);

// A panel feature with the given flags on a scripted controller at 0x50,
// channel 1.
class PanelBed {
public:
    // `feature` is built from `bed`, so `bed` must stay declared before it: members are
    // constructed in declaration order. The consumer is registered before Initialize, so it is
    // already listening while the bed starts up.
    PanelBed(bool hasSensitivity, bool hasPresetPosition3, bool hasJoystickSettings)
        : feature(bed.module.Add(std::make_shared<TesselMmiParamsDeviceFeature>(
              FirmwareVersion(), hasSensitivity, hasPresetPosition3, hasJoystickSettings,
              std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        feature->RegisterNotificationConsumer(&notifications);
        bed.Initialize();
    }
    // Members are destroyed in reverse order, which makes `notifications` the first to go.
    // Unregistering here keeps the feature from being left with a pointer to a destroyed recorder.
    ~PanelBed() { feature->UnregisterNotificationConsumer(&notifications); }

    // Keeps the order in which the feature lists its stores, because the flags test compares whole
    // vectors.
    std::vector<std::string> Names() const {
        std::vector<std::shared_ptr<ISettingStore>> stores;
        feature->GetSettingStores(stores);
        std::vector<std::string> names;
        for (const auto& store : stores) {
            names.push_back(store->GetName());
        }
        return names;
    }

    // Loads a 34-byte record given as hex.
    void Load(const std::string& record) {
        // Length 0x24 is 36: two channel bytes plus the 34-byte record. A load counts as one
        // request in the totals checked later. A failing ASSERT_EQ leaves only this function, so
        // the calling test would go on.
        bed.controller.Expect("21 05 01 00 50 01").Reply("22 05 24 00 81 50 01 00 " + record);
        ASSERT_EQ(feature->LoadParams(1000ms), ResultCode::Success);
    }

    ScriptedModuleBed bed;
    std::shared_ptr<TesselMmiParamsDeviceFeature> feature;
    Testing::NamedNotificationRecorder notifications;
};

constexpr char Zeros[] = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                         "00 00 00 00 00 00";

struct FlagsCase {
    bool hasSensitivity, hasPresetPosition3, hasJoystickSettings;
    std::vector<std::string> names;
};

TEST(TesselMmiParamsDeviceFeatureTest, TheFlagsChooseTheSettingsButTheRecordTravelsWhole) {
    const std::vector<std::string> joystick{"joystick.mode",           "joystick.maxVelocity",
                                            "joystick.acceleration",   "joystick.directionSense",
                                            "joystick.presetPosition1", "joystick.presetPosition2"};
    const std::vector<std::string> display{"display.brightness", "display.timeout", "display.dimLevel"};
    // The optional third preset and the sensitivity are expected after the display settings, not
    // next to the other joystick names.
    std::vector<std::string> products = joystick;
    products.insert(products.end(), display.begin(), display.end());
    std::vector<std::string> all = products;
    all.push_back("joystick.presetPosition3");
    all.push_back("joystick.sensivity");

    for (const FlagsCase& c : {FlagsCase{false, false, true, products}, FlagsCase{false, false, false, display},
                               FlagsCase{true, true, true, all}}) {
        PanelBed f(c.hasSensitivity, c.hasPresetPosition3, c.hasJoystickSettings);
        EXPECT_EQ(f.Names(), c.names);
        f.Load(Zeros);
        ZORV_TesselMmiParams record{};
        record.joystickMode = 2;
        // Both fields must reach the packet whatever the flags say, even in the case where no
        // joystick setting is published at all.
        record.joystickSensitivity = 0x0102;
        Testing::Bytes bytes(sizeof(record));
        // The expected bytes are the struct's own memory, so this relies on the struct having the
        // layout of the wire record, 34 bytes without padding. Sensitivity 0x0102 appears as 02 01
        // at record offset 30.
        std::memcpy(bytes.data(), &record, sizeof(record));
        f.bed.controller.Expect("20 05 24 00 D0 01 01 00 " + Testing::ToHex(bytes));
        EXPECT_EQ(f.feature->SetTesselMmiParams(record), ResultCode::Success);
        EXPECT_TRUE(f.bed.controller.AllExpectationsMet()) << f.bed.controller.Describe();
    }

    // A setting the flags left out is a name the feature does not publish.
    PanelBed f(false, false, true);
    f.Load(Zeros);
    EXPECT_EQ(f.feature->SetSetting("joystick.sensivity", Integer(1), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(f.feature->SetSetting("joystick.presetPosition3", Integer(1), std::nullopt),
              ResultCode::InvalidArgument);
}

TEST(TesselMmiParamsDeviceFeatureTest, DisplayLimitsHoldAndEachWriteSendsTheCachedRecordWithOneChange) {
    PanelBed f(false, false, true);
    // Brightness is 0x32 or 50, the timeout 0x3C or 60, the dim level 5. The third preset 6, the
    // sensitivity 7 and the reserved AA BB have no setting here and must come back unchanged in
    // the writes below.
    const std::string cached = "01 00 02 00 00 00 03 00 00 00 01 00 04 00 00 00 05 00 00 00 32 00 3C 00 05 00 "
                               "06 00 00 00 07 00 AA BB";
    f.Load(cached);
    // Each value is one above its upper limit of 100, 480 or 10.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::int64_t>>{
             {"display.brightness", 101}, {"display.timeout", 481}, {"display.dimLevel", 11}}) {
        EXPECT_EQ(f.feature->SetSetting(name, Integer(value), std::nullopt), ResultCode::InvalidArgument) << name;
    }
    // The load is the only request so far, so the three refusals happened before anything was
    // sent.
    EXPECT_EQ(f.bed.controller.Requests().size(), 1u);

    const std::string set = "20 05 24 00 D0 01 01 00 01 00 02 00 00 00 03 00 00 00 01 00 04 00 00 00 05 00 00 00 ";
    f.bed.controller.Expect(set + "64 00 3C 00 05 00 06 00 00 00 07 00 AA BB");
    EXPECT_EQ(f.feature->SetSetting("display.brightness", Integer(100), std::nullopt), ResultCode::Success);
    // 480 is 0x01E0, sent as E0 01. The brightness 64 stays from the write before, since a
    // successful write updates the cached record on which the next one builds.
    f.bed.controller.Expect(set + "64 00 E0 01 05 00 06 00 00 00 07 00 AA BB");
    EXPECT_EQ(f.feature->SetSetting("display.timeout", Integer(480), std::nullopt), ResultCode::Success);
    f.bed.controller.Expect(set + "64 00 E0 01 0A 00 06 00 00 00 07 00 AA BB");
    EXPECT_EQ(f.feature->SetSetting("display.dimLevel", Integer(10), std::nullopt), ResultCode::Success);
    EXPECT_EQ(f.bed.controller.Requests().size(), 4u);
    EXPECT_TRUE(f.bed.controller.AllExpectationsMet()) << f.bed.controller.Describe();
}

TEST(TesselMmiParamsDeviceFeatureTest, WideFieldsKeepTheirSignAndDiscreteSettingsTakeWhatTheFieldHolds) {
    PanelBed f(false, false, true);
    // Maximum velocity 0xB2D05E00, first preset 0xFFFFFFFF.
    f.Load("01 00 00 5E D0 B2 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    ZORV_Setting setting{};
    // No request is scripted for these reads: with a wait of 0ms the values come from the record
    // just loaded.
    ASSERT_EQ(f.feature->GetSetting("joystick.maxVelocity", setting, 0ms), ResultCode::Success);
    // The velocity is an unsigned field; read as signed, the same four bytes would give
    // -1294967296. The preset below is signed, so FF FF FF FF is -1.
    EXPECT_EQ(+setting.value.integerValue, 3000000000LL);
    ASSERT_EQ(f.feature->GetSetting("joystick.presetPosition1", setting, 0ms), ResultCode::Success);
    EXPECT_EQ(+setting.value.integerValue, -1);

    // Discrete values are offered, not enforced; the field holds 16 bits.
    const std::string tail = " 00 5E D0 B2 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                             "00 00 00";
    f.bed.controller.Expect("20 05 24 00 D0 01 01 00 04 00" + tail);
    EXPECT_EQ(f.feature->SetSetting("joystick.mode", Integer(4), std::nullopt), ResultCode::Success);
    // 65537 is 0x10001 and would become mode 1 if cut to 16 bits, so it is refused instead. 65535
    // is the largest value that fits and goes out as FF FF.
    EXPECT_EQ(f.feature->SetSetting("joystick.mode", Integer(65537), std::nullopt), ResultCode::InvalidArgument);
    f.bed.controller.Expect("20 05 24 00 D0 01 01 00 FF FF" + tail);
    EXPECT_EQ(f.feature->SetSetting("joystick.mode", Integer(65535), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(f.bed.controller.AllExpectationsMet()) << f.bed.controller.Describe();
}

TEST(TesselMmiParamsDeviceFeatureTest, FieldsWithoutASettingAnnounceOnlyTheRecordAndWrongSizesAreLogged) {
    PanelBed f(false, false, true);
    f.Load(Zeros);
    // Discards what the load raised, so that the comparison below sees only the events of the
    // pushed packets.
    f.notifications.TakeEvents();

    // The reserved bytes, then the third preset and the sensitivity that
    // these flags leave without settings.
    f.bed.controller.Push("22 05 24 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                          "00 00 00 00 00 00 00 00 00 00 01 00");
    f.bed.controller.Push("22 05 24 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                          "00 00 00 00 05 00 00 00 09 00 01 00");
    // 40 bytes: logged, ignored.
    f.bed.controller.Push("22 05 22 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                          "00 00 00 00 00 00 00 00 00 00");
    // The short packet was pushed last, so its log line also tells that the two before it have
    // been handled and their events can be compared.
    ASSERT_TRUE(f.bed.log->WaitFor("Received HCMSG_MOT_GET_TESSELMMIPARAMS packet with unexpected size (40 bytes, "
                                   "expected 42). The packet was ignored.",
                                   60s));
    // One event for each accepted packet: a changed record is announced even when no published
    // setting changed. The short packet adds none.
    EXPECT_EQ(f.notifications.TakeEvents(), (std::vector<std::string>{"#19", "#19"}));
    ZORV_TesselMmiParams params{};
    ASSERT_EQ(f.feature->GetTesselMmiParams(&params, 0ms), ResultCode::Success);
    // The short packet held only zeros in its record, so 5, 9 and 1 show that it was not applied.
    // The unary plus hands EXPECT_EQ a copy of the field instead of a reference into the record.
    EXPECT_EQ(+params.presetPosition3, 5);
    EXPECT_EQ(+params.joystickSensitivity, 9);
    EXPECT_EQ(+params.reserved[0], 1);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
