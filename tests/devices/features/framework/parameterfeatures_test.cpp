/*
 * Runs one set of checks over seven motion parameter features, then checks selected frames byte by
 * byte. Each table row describes a feature's message ids, record layout, settings and announcement
 * order, and the parameterized tests derive scripted controller traffic and expected results from
 * it. A record arrives in a reply, fills the cache and raises notifications; setting writes patch
 * that cached record and send it back whole. The later tests cover what the table does not
 * describe, such as literal frames, calls before binding, the DC PID filter word and the same
 * engine over sub-message frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/motion/dcpidparamsdevicefeature.h"
#include "devices/features/motion/generalmoveparamsdevicefeature.h"
#include "devices/features/motion/homeparamsdevicefeature.h"
#include "devices/features/motion/jogparamsdevicefeature.h"
#include "devices/features/motion/moveabsoluteparamsdevicefeature.h"
#include "devices/features/motion/moverelativeparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/motion/velocityparamsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "protocol/submessageqelcommand.h"
#include "support/allocationfailure.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace Testing::ParameterSuite;

using Testing::Integer;

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::ScriptedModuleBed;

// A row gives the feature's name and maker, the set, request and get message ids, the record
// length in bytes, the notification number, the message name used in the log, the settings, and
// the order in which they are announced. A setting row starts with name, byte offset, width and
// signedness, then its bounds and read-only flag. In this table the announcement order is
// ascending by name, even where the record order differs, as in Jog. A new feature needs a row
// here to be covered by the tests below.
std::vector<FeatureCase> Cases() {
    return {
        {"Home",
         Maker<HomeParamsDeviceFeature>(),
         0x0440,
         0x0441,
         0x0442,
         12,
         11,
         "HCMSG_MOT_GET_HOMEPARAMS",
         {{"home.direction", 0, 2, false, {}, {}, false, "Home|Direction", 0, 0, {{1, "Forward"}, {2, "Reverse"}}},
          {"home.limitSwitch", 2, 2, false, {}, {}, false, "Home|Limit Switch", 0, 0, {{4, "Forward"}, {1, "Reverse"}}},
          {"home.offsetDistance", 8, 4, true, I32Min, I32Max, false, "Home|Offset Distance", 1, 7, {}},
          {"home.velocity", 4, 4, false, 0, U32Max, false, "Home|Velocity", 2, 8, {}}},
         {"home.direction", "home.limitSwitch", "home.offsetDistance", "home.velocity"}},
        {"Jog",
         Maker<JogParamsDeviceFeature>(),
         0x0416,
         0x0417,
         0x0418,
         20,
         15,
         "HCMSG_MOT_GET_JOGPARAMS",
         {{"jog.mode", 0, 2, false, {}, {}, false, "Jog|Mode", 0, 0, {{1, "Continuous"}, {2, "Single Step"}}},
          {"jog.stepSize", 2, 4, true, I32Min, I32Max, false, "Jog|Step Size", 1, 7, {}},
          {"jog.minVelocity", 6, 4, false, 0, U32Max, false, "Jog|Min. Velocity", 2, 8, {}},
          {"jog.acceleration", 10, 4, false, 0, U32Max, false, "Jog|Acceleration", 3, 9, {}},
          {"jog.maxVelocity", 14, 4, false, 0, U32Max, false, "Jog|Max. Velocity", 2, 8, {}},
          {"jog.stopMode", 18, 2, false, {}, {}, false, "Jog|Stop Mode", 0, 0, {{1, "Immediate"}, {2, "Profiled"}}}},
         {"jog.acceleration", "jog.maxVelocity", "jog.minVelocity", "jog.mode", "jog.stepSize", "jog.stopMode"}},
        {"GeneralMove",
         Maker<GeneralMoveParamsDeviceFeature>(),
         0x043A,
         0x043B,
         0x043C,
         4,
         9,
         "HCMSG_MOT_GET_GENMOVEPARAMS",
         {{"move.backlashDistance", 0, 4, true, I32Min, I32Max, false, "Move|Backlash Distance", 1, 7, {}}},
         {"move.backlashDistance"}},
        {"MoveAbsolute",
         Maker<MoveAbsoluteParamsDeviceFeature>(),
         0x0450,
         0x0451,
         0x0452,
         4,
         25,
         "HCMSG_MOT_GET_MOVEABSPARAMS",
         {{"move.presetAbsolutePosition", 0, 4, true, I32Min, I32Max,
           false, "Move|Preset Absolute Position", 1, 7, {}}},
         {"move.presetAbsolutePosition"}},
        {"MoveRelative",
         Maker<MoveRelativeParamsDeviceFeature>(),
         0x0445,
         0x0446,
         0x0447,
         4,
         26,
         "HCMSG_MOT_GET_MOVERELPARAMS",
         {{"move.presetRelativeDistance", 0, 4, true, I32Min, I32Max,
           false, "Move|Preset Relative Distance", 1, 7, {}}},
         {"move.presetRelativeDistance"}},
        {"Velocity",
         Maker<VelocityParamsDeviceFeature>(),
         0x0413,
         0x0414,
         0x0415,
         12,
         49,
         "HCMSG_MOT_GET_VELPARAMS",
         {{"move.minVelocity", 0, 4, false, 0, U32Max, true, "Move|Min. Velocity", 2, 8, {}},
          {"move.acceleration", 4, 4, false, 0, U32Max, false, "Move|Acceleration", 3, 9, {}},
          {"move.maxVelocity", 8, 4, false, 0, U32Max, false, "Move|Maximum Velocity", 2, 8, {}}},
         {"move.acceleration", "move.maxVelocity", "move.minVelocity"}},
        {"DcPid",
         Maker<DcPidParamsDeviceFeature>(),
         0x04A0,
         0x04A1,
         0x04A2,
         18,
         5,
         "HCMSG_MOT_GET_DCPIDPARAMS",
         {{"controlLoops.position.proportional", 0, 4, false, 0, 32767,
           false, "Control Loops|Position|Proportional", 0, 0, {}},
          {"controlLoops.position.integral", 4, 4, false, 0, 32767, false, "Control Loops|Position|Integral", 0, 0, {}},
          {"controlLoops.position.derivative", 8, 4, false, 0, 32767,
           false, "Control Loops|Position|Derivative", 0, 0, {}},
          {"controlLoops.position.integralLimit", 12, 4, false, 0, 32767,
           false, "Control Loops|Position|Integral Limit", 0, 0, {}}},
         {"controlLoops.position.derivative", "controlLoops.position.integral",
          "controlLoops.position.integralLimit", "controlLoops.position.proportional"}},
    };
}

TEST_P(ParameterFeaturesTest, ACacheReadBeforeAnyRecordIsRefusedAndSendsNothing) {
    Bytes out(GetParam().recordLength);
    // A zero wait asks for the cache alone. The refusal must not cost a request either, so a
    // caller can poll without causing traffic.
    EXPECT_EQ(handles_.get(out.data(), 0ms), GetParam().emptyRead);
    EXPECT_TRUE(bed_.controller.Requests().empty());
}

TEST_P(ParameterFeaturesTest, AReplyFillsTheCacheAndAnnouncesEachSettingInTheFeaturesOrderOnce) {
    const FeatureCase& c = GetParam();
    const Bytes record = Distinct(c.recordLength);
    Load(record);

    Bytes out(c.recordLength);
    EXPECT_EQ(handles_.get(out.data(), 0ms), ResultCode::Success);
    EXPECT_EQ(Testing::ToHex(out), Testing::ToHex(record));
    // The feature's own notification comes first, then the settings. For GeneralMove the expected
    // list is "#9" followed by "move.backlashDistance".
    std::vector<std::string> expected{"#" + std::to_string(c.notification)};
    expected.insert(expected.end(), c.updateOrder.begin(), c.updateOrder.end());
    EXPECT_EQ(notifications_.Events(), expected);

    // The same record again changes nothing.
    notifications_.TakeEvents();
    Load(record);
    EXPECT_TRUE(notifications_.Events().empty());

    // One field changed: the feature's notification and that setting only
    // (all of them where every change announces all).
    Bytes changed = record;
    std::vector<std::string> announced{"#" + std::to_string(c.notification)};
    // With no settings to patch, the first byte is changed instead. Adding 1 always gives a
    // different byte, since 255 wraps to 0.
    if (c.settings.empty()) {
        changed[0] = static_cast<std::byte>(static_cast<std::uint8_t>(changed[0]) + 1);
    } else {
        const SettingRow& last = LastPlainRow(c.settings);
        // The new value has to differ from what the record already holds in that field, otherwise
        // the load would count as unchanged and nothing would be announced.
        WriteField(changed, last, 7);
        if (c.announcesAllSettings) {
            announced.insert(announced.end(), c.updateOrder.begin(), c.updateOrder.end());
        } else {
            announced.push_back(last.name);
        }
    }
    Load(changed);
    EXPECT_EQ(notifications_.Events(), announced);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_P(ParameterFeaturesTest, SettingsCarryTheFieldValuesWithTheirSign) {
    const FeatureCase& c = GetParam();
    Bytes record(c.recordLength);
    for (const SettingRow& row : c.settings) {
        // Unsigned fields get a value with bit 15 set, so reading a two-byte field as signed would
        // turn it negative. Adding the offset makes the values differ from field to field:
        // home.velocity at offset 4 gets 0x8004, or 32772. Signed fields get -200, which shows a
        // missing sign extension.
        WriteField(record, row, row.isSigned ? -200 : 0x8000 + row.offset);
    }
    Load(record);
    for (const SettingRow& row : c.settings) {
        ZORV_Setting setting{};
        ASSERT_EQ(handles_.settings->GetSetting(row.name, setting, 0ms), ResultCode::Success) << row.name;
        EXPECT_EQ(setting.isValueSet, 1) << row.name;
        EXPECT_EQ(setting.isReadOnly, row.readOnly ? 1 : 0) << row.name;
        EXPECT_STREQ(setting.displayName, row.displayName.c_str());
        EXPECT_EQ(setting.scaleType, row.scaleType) << row.name;
        EXPECT_EQ(setting.unit, row.unit) << row.name;
        EXPECT_EQ(setting.hasMin, row.minimum ? 1 : 0) << row.name;
        EXPECT_EQ(setting.hasMax, row.maximum ? 1 : 0) << row.name;
        EXPECT_EQ(setting.hasDiscreteValues, row.discreteValues.empty() ? 0 : 1) << row.name;
        if (row.valueType != ZORV_ValueType_Integer) {
            continue;
        }
        std::int64_t expected = row.isSigned ? -200 : 0x8000 + row.offset;
        if (!row.isSigned && row.width < 4) {
            // Keeps the bits that fit the field. A two-byte field masks with 0xFFFF and 0x8000
            // survives; a one-byte field would keep just the low byte of the sum.
            expected &= static_cast<std::int64_t>((std::uint64_t{1} << (8U * row.width)) - 1);
        }
        if (row.mask != 0) {
            expected &= row.mask;
        }
        // Fixed-point settings are reported as floating-point numbers, so bounds and value are
        // converted by the same helpers before the comparison, and the integer checks below are
        // skipped.
        if (row.fixedPointOne != 0) {
            EXPECT_EQ(+setting.minValue.floatValue, +SettingValue(row, row.minimum.value_or(0)).floatValue) << row.name;
            EXPECT_EQ(+setting.maxValue.floatValue, +SettingValue(row, row.maximum.value_or(0)).floatValue) << row.name;
            EXPECT_EQ(+setting.value.floatValue, +ValueOf(row, expected).floatValue) << row.name;
            continue;
        }
        // A missing bound must read as 0 as well as have its flag cleared. The unary plus hands
        // EXPECT_EQ a temporary instead of a reference to the field.
        EXPECT_EQ(+setting.minValue.integerValue, row.minimum.value_or(0)) << row.name;
        EXPECT_EQ(+setting.maxValue.integerValue, row.maximum.value_or(0)) << row.name;
        // A 32767-bounded gain still shows the raw field.
        EXPECT_EQ(+setting.value.integerValue, expected) << row.name;
    }
}

TEST_P(ParameterFeaturesTest, SettingsOfferTheirDiscreteValues) {
    std::vector<std::shared_ptr<ISettingStore>> stores;
    handles_.settings->GetSettingStores(stores);
    ASSERT_EQ(stores.size(), GetParam().settings.size());
    for (const SettingRow& row : GetParam().settings) {
        DiscreteValues values;
        // Stores are looked up by name, so their order does not matter. If no store matched,
        // values would stay empty and a row with discrete values would fail the comparison.
        for (const auto& store : stores) {
            if (store->GetName() == row.name) {
                store->GetDiscreteValues(values);
            }
        }
        EXPECT_EQ(values, row.discreteValues) << row.name;
    }
}

TEST_P(ParameterFeaturesTest, ASettingWriteWithNothingCachedLoadsTheRecordAndTriesAgain) {
    const FeatureCase& c = GetParam();
    const SettingRow* row = nullptr;
    for (const SettingRow& candidate : c.settings) {
        // Takes the first setting that is writable and not fixed point, since the value is passed
        // as a plain integer. For Velocity this is move.acceleration, as the minimum velocity is
        // read-only.
        if (!candidate.readOnly && candidate.fixedPointOne == 0 && row == nullptr) {
            row = &candidate;
        }
    }
    if (row == nullptr) {
        GTEST_SKIP() << c.feature << " has no writable setting";
    }
    const Bytes loaded = Distinct(c.recordLength, 0x01);
    // The expected set is the record from the reply with one field replaced. Sending anything
    // else, such as zeros in the other fields, would overwrite settings the caller never touched.
    Bytes expected = loaded;
    const std::int64_t value = ValueInRange(*row, 3);
    WriteField(expected, *row, value);
    // Writing a gain also marks it in the filter word, so the expected record needs the bit ORed
    // into the bits that were loaded.
    if (c.feature == "DcPid") {
        expected[16] =
            static_cast<std::byte>(static_cast<std::uint8_t>(expected[16]) | ZORV_DcPidUpdateFilter_Proportional);
    }
    if (c.afterSettingWrite) {
        c.afterSettingWrite(expected);
    }
    // The order matters: the write finds no cached record, requests one, and sends the set after
    // the reply has been stored. A single SetSetting call covers both exchanges.
    bed_.controller.Expect(Request(c)).Reply(ReplyPacket(c, loaded, c.recordLength));
    bed_.controller.Expect(SetPacket(c, expected));
    EXPECT_EQ(handles_.settings->SetSetting(row->name, Integer(value), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_P(ParameterFeaturesTest, AWrongSizeIsLoggedExactlyAndIgnored) {
    const FeatureCase& c = GetParam();
    const std::size_t expected = ExpectedReplySize(c);
    const std::vector<std::size_t> lengths = WrongLengths(c);
    bed_.controller.Expect(Request(c))
        .Reply(ReplyPacket(c, Distinct(c.recordLength), lengths[0]))
        .Reply(ReplyPacket(c, Distinct(c.recordLength), lengths[1]));

    // With a zero wait the load reports Success although neither reply will be accepted. The log
    // lines are therefore what tells the test that both packets have been handled.
    EXPECT_EQ(handles_.load->LoadParams(0ms), ResultCode::Success);

    for (const std::size_t length : lengths) {
        // Turns a record length into a packet length by keeping the frame overhead. A Home reply
        // is 20 bytes for a 12-byte record, so an 11-byte record would be logged as 19. Adding
        // before subtracting keeps the unsigned arithmetic from dipping below zero.
        const std::size_t size = expected + length - c.recordLength;
        EXPECT_TRUE(bed_.log->WaitFor("Received " + c.getName + " packet with unexpected size (" +
                                          std::to_string(size) + " bytes, expected " + std::to_string(expected) +
                                          "). The packet was ignored.",
                                      60s));
    }
    // Read after both log lines have appeared, so an empty cache means that the packets were
    // ignored and not that they were still on their way.
    Bytes out(c.recordLength);
    EXPECT_EQ(handles_.get(out.data(), 0ms), c.emptyRead);
    EXPECT_TRUE(notifications_.Events().empty());
}

// A waiting Get must not be released by a record the cache could not take.
TEST_P(ParameterFeaturesTest, ARecordThatCannotBeCachedIsNotAccepted) {
    const FeatureCase& c = GetParam();
    // Built before allocations start to fail, because the packet itself needs memory.
    const Bytes packet = ReplyPacket(c, Distinct(c.recordLength), c.recordLength);
    // Starts as true so that the check below can pass only if the call really returned false. The
    // check stands outside the inner scope, where test framework code may allocate again.
    bool accepted = true;
    {
        Testing::AllocationFailure failing;
        accepted = handles_.feature->ProcessQelMessage(c.getId, packet);
    }
    EXPECT_FALSE(accepted);
    Bytes out(c.recordLength);
    EXPECT_EQ(handles_.get(out.data(), 0ms), c.emptyRead);
    EXPECT_TRUE(notifications_.Events().empty());

    // The same packet goes through once memory is available, so the failed attempt left no state
    // behind that blocks a later one.
    EXPECT_TRUE(handles_.feature->ProcessQelMessage(c.getId, packet));
    EXPECT_EQ(handles_.get(out.data(), 0ms), ResultCode::Success);
}

TEST_P(ParameterFeaturesTest, RangesAndReadOnlyAreEnforcedBeforeAnythingIsSent) {
    const FeatureCase& c = GetParam();
    // A record must be cached first, because a write with nothing cached would send a request of
    // its own and spoil the count of requests below.
    Load(Bytes(c.recordLength));
    for (const SettingRow& row : c.settings) {
        if (row.readOnly) {
            EXPECT_EQ(handles_.settings->SetSetting(row.name, Integer(0), std::nullopt), ResultCode::ItemIsReadOnly);
            continue;
        }
        if (row.minimum) {
            // Goes one step past each bound. The bounds are held in a type wider than the field,
            // so I32Min - 1 and U32Max + 1 do not overflow; for a gain the upper probe is 32768.
            // Settings without bounds are not probed here.
            EXPECT_EQ(handles_.settings->SetSetting(row.name, SettingValue(row, *row.minimum - 1), std::nullopt),
                      ResultCode::InvalidArgument)
                << row.name;
        }
        if (row.maximum) {
            EXPECT_EQ(handles_.settings->SetSetting(row.name, SettingValue(row, *row.maximum + 1), std::nullopt),
                      ResultCode::InvalidArgument)
                << row.name;
        }
    }
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);  // the load only
    // Valid indices run from 0 to the number of settings minus one, so the count is the first
    // unknown one: 4 for Home. A case may name a different index.
    EXPECT_EQ(handles_.update->UpdateParams(c.unknownKeyIndex.value_or(static_cast<std::uint16_t>(c.settings.size())),
                                            Integer(1), std::nullopt),
              c.unknownKey);
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);
}

TEST_P(ParameterFeaturesTest, ABatchSendsOneSetWithItsValuesOnTheCachedRecord) {
    const FeatureCase& c = GetParam();
    const Bytes cached = Distinct(c.recordLength, 0x01);
    Load(cached);

    Bytes expected = cached;
    std::vector<const SettingRow*> written;
    for (const SettingRow& row : c.settings) {
        // Up to two settings go into the batch. Features with a single setting, such as
        // GeneralMove, still run the test with one.
        if (!row.readOnly && row.fixedPointOne == 0 && written.size() < 2) {
            written.push_back(&row);
        }
    }
    if (written.empty()) {
        GTEST_SKIP() << c.feature << " has no writable setting";
    }
    constexpr std::int32_t Batch = 7;
    std::int64_t preferred = 3;
    for (const SettingRow* row : written) {
        const std::int64_t value = ValueInRange(*row, preferred++);
        // The batch number makes SetSetting hold the value back. Each call reports Success without
        // a request, which the count of 1 after the loop confirms. The preferred value rises from
        // 3 to 4, so mixing up the two fields would show.
        EXPECT_EQ(handles_.settings->SetSetting(row->name, Integer(value), Batch), ResultCode::Success);
        WriteField(expected, *row, value);
    }
    if (c.feature == "DcPid") {
        // Both gains' bits join the cached filter word.
        expected[16] = static_cast<std::byte>(static_cast<std::uint8_t>(expected[16]) | 0x08 | 0x04);
    }
    if (c.afterSettingWrite) {
        c.afterSettingWrite(expected);
    }
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);

    bed_.controller.Expect(SetPacket(c, expected));
    // Completing the batch lays the collected values over the cached record and sends them in one
    // set. It also uses the batch up, so the second call succeeds without a request and the total
    // stays at 2: one load, one set.
    EXPECT_EQ(handles_.settings->CompleteBatchUpdate(Batch), ResultCode::Success);
    EXPECT_EQ(handles_.settings->CompleteBatchUpdate(Batch), ResultCode::Success);  // nothing left to send

    EXPECT_EQ(bed_.controller.Requests().size(), 2u);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
    // The cache already holds the sent record without another load, so a later read or single
    // write starts from the new values.
    Bytes out(c.recordLength);
    EXPECT_EQ(handles_.get(out.data(), 0ms), ResultCode::Success);
    EXPECT_EQ(Testing::ToHex(out), Testing::ToHex(expected));
}

// Each table row becomes one instance of every parameterized test above, named by CaseName so that
// a failure shows which feature it belongs to.
INSTANTIATE_TEST_SUITE_P(MotionParameters, ParameterFeaturesTest, ::testing::ValuesIn(Cases()), CaseName);

// The observable points of the home parameters, byte for byte.
class HomeParamsDeviceFeatureTest : public ::testing::Test {
protected:
    // The feature is added before the bed is initialized, because binding the command happens
    // then; an unbound feature answers NotInitialized.
    HomeParamsDeviceFeatureTest()
        : feature_(bed_.module.Add(std::make_shared<HomeParamsDeviceFeature>(
              FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        bed_.Initialize();
        settings_.RegisterSettingsProviders({feature_.get()});
    }

    // Comes first because feature_ is created through it in the initializer list, and members are
    // initialized in order of declaration. settings_ comes last and is destroyed first, while the
    // feature it was given still exists.
    ScriptedModuleBed bed_;
    std::shared_ptr<HomeParamsDeviceFeature> feature_;
    SettingsDeviceFeature settings_;
};

TEST_F(HomeParamsDeviceFeatureTest, RequestsWithTheRequestMessageAndSendsDiscreteValuesUnchecked) {
    // The reply's length word 0E 00 is 14: two bytes of channel and twelve of record. Little
    // endian, 01 00 is direction 1, 04 00 is limit switch 4, E8 03 00 00 is 1000 and 9C FF FF FF
    // is -100.
    bed_.controller.Expect("41 04 01 00 50 01").Reply("42 04 0E 00 81 50 01 00 01 00 04 00 E8 03 00 00 9C FF FF FF");
    ZORV_HomeParams params{};
    ASSERT_EQ(feature_->GetHomeParams(&params, 1000ms), ResultCode::Success);
    EXPECT_EQ(+params.direction, 1);
    EXPECT_EQ(+params.limitSwitch, 4);
    EXPECT_EQ(+params.velocity, 1000u);
    EXPECT_EQ(+params.offsetDistance, -100);

    // The velocity has a minimum of 0, so -1 is refused and no frame is scripted for it. Direction
    // 3 is not among the offered values 1 and 2, yet it is sent, because discrete values are a
    // list of choices and not a range.
    EXPECT_EQ(feature_->SetSetting("home.velocity", Integer(-1), std::nullopt), ResultCode::InvalidArgument);
    bed_.controller.Expect("40 04 0E 00 D0 01 01 00 03 00 04 00 E8 03 00 00 9C FF FF FF");
    EXPECT_EQ(feature_->SetSetting("home.direction", Integer(3), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(HomeParamsDeviceFeatureTest, ASettingsTextTouchingTwoSettingsSendsOneSet) {
    bed_.controller.Expect("41 04 01 00 50 01").Reply("42 04 0E 00 81 50 01 00 01 00 04 00 E8 03 00 00 9C FF FF FF");
    ASSERT_EQ(feature_->LoadParams(1000ms), ResultCode::Success);

    // The cached direction and limit switch go along unchanged. 2000 is 0x07D0, sent as D0 07 00
    // 00, and 500 is 0x01F4, sent as F4 01 00 00. One frame for two lines of text means that both
    // values were collected before sending.
    bed_.controller.Expect("40 04 0E 00 D0 01 01 00 01 00 04 00 D0 07 00 00 F4 01 00 00");
    EXPECT_EQ(settings_.SetSettings("home.velocity=2000\nhome.offsetDistance=500\n"), ResultCode::Success);

    EXPECT_EQ(bed_.controller.Requests().size(), 2u);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(HomeParamsDeviceFeatureTest, ExportsListTheSettings) {
    bed_.controller.Expect("41 04 01 00 50 01").Reply("42 04 0E 00 81 50 01 00 01 00 04 00 E8 03 00 00 9C FF FF FF");
    ASSERT_EQ(feature_->LoadParams(1000ms), ResultCode::Success);
    std::string text;
    ASSERT_EQ(settings_.GetSettings(text, ZORV_SettingStringFormat_SemiStructured, true), ResultCode::Success);
    // One line per setting in ascending name order, with raw integers: the discrete values appear
    // as 1 and 4 rather than by their display names.
    EXPECT_EQ(text, "home.direction=1\nhome.limitSwitch=4\nhome.offsetDistance=-100\nhome.velocity=1000\n");
}

TEST(HomeParamsUnboundTest, BeforeTheDeviceBindsTheCommandGetSetAndLoadGive19) {
    // Never added to a module, so nothing binds its command. The arguments below are otherwise
    // valid, which leaves the missing binding as the reason for each refusal.
    HomeParamsDeviceFeature feature(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>());
    ZORV_HomeParams params{};
    EXPECT_EQ(feature.GetHomeParams(&params, 0ms), ResultCode::NotInitialized);
    EXPECT_EQ(feature.SetHomeParams(params), ResultCode::NotInitialized);
    EXPECT_EQ(feature.LoadParams(100ms), ResultCode::NotInitialized);
    EXPECT_EQ(feature.UpdateParams(0, Integer(1), std::nullopt), ResultCode::NotInitialized);
}

// The filter word of the DC PID parameters.
TEST(DcPidParamsDeviceFeatureTest, AGainWrittenAloneAddsItsBitToTheCachedFilterWord) {
    ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<DcPidParamsDeviceFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed.Initialize();
    // The length 14 hex is 20 bytes: the channel word, four gains 1 to 4 of four bytes each, and
    // the filter word 0x0009.
    bed.controller.Expect("A1 04 01 00 50 01")
        .Reply("A2 04 14 00 81 50 01 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 09 00");
    ASSERT_EQ(feature->LoadParams(1000ms), ResultCode::Success);

    // 500 replaces the derivative, 3, and its bit 0x02 joins the cached word: 0x09 | 0x02 = 0x0B.
    // The other gains and the bits already set are sent back as loaded.
    bed.controller.Expect("A0 04 14 00 D0 01 01 00 01 00 00 00 02 00 00 00 F4 01 00 00 04 00 00 00 0B 00");
    EXPECT_EQ(feature->SetSetting("controlLoops.position.derivative", Integer(500), std::nullopt),
              ResultCode::Success);
    EXPECT_EQ(feature->SetSetting("controlLoops.position.derivative", Integer(40000), std::nullopt),
              ResultCode::InvalidArgument);

    // A record set whole is sent as given, filter word and range included.
    bed.controller.Expect("A0 04 14 00 D0 01 01 00 40 9C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(feature->SetDcPidParams(ZORV_DcPidParams{40000, 0, 0, 0, 0}), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();

    // A change of the filter word alone raises the feature's notification only.
    Testing::NamedNotificationRecorder notifications;
    feature->RegisterNotificationConsumer(&notifications);
    // Stores a record without sending one. It differs from the record just set in the filter word
    // alone, so the single event also shows that the set had updated the cache; against the older
    // record, gains would have been announced too.
    EXPECT_EQ(feature->StoreParams(ZORV_DcPidParams{40000, 0, 0, 0, 1}), ResultCode::Success);
    EXPECT_EQ(notifications.Events(), std::vector<std::string>{"#5"});
    // The recorder is a local declared after the bed and destroyed before it, so the feature must
    // let go of the pointer while it is still valid.
    feature->UnregisterNotificationConsumer(&notifications);
}

// The same engine over the sub-message command: a preset block behind
// sub-message id 0x34, as the inertial controllers carry it.
class SubmessagePresetFeature
    : public ParameterFeature<ZORV_MoveAbsoluteParams, IMoveAbsoluteParamsDeviceFeature,
                              Protocol::Qel::ISubmessageQelCommand> {
public:
    SubmessagePresetFeature(FirmwareVersion required, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
        : ParameterFeature(std::move(required), std::move(command), Descriptor()) {}

    ResultCode GetMoveAbsoluteParams(ZORV_MoveAbsoluteParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetMoveAbsoluteParams(const ZORV_MoveAbsoluteParams& params) override { return SetParams(params); }

    // Starts from the absolute move descriptor and replaces the message ids, log name and
    // notification number. The field and setting layout is inherited, so a change to that
    // descriptor also changes this feature.
    static ParameterFeatureDescriptor Descriptor() {
        ParameterFeatureDescriptor descriptor = MoveAbsoluteParamsDeviceFeature::Descriptor();
        descriptor.setId = 0x08C0;
        descriptor.requestId = 0x08C1;
        descriptor.getId = 0x08C2;
        descriptor.subMessageId = 0x34;
        descriptor.getMessageName = "SUBMSG_PZMOT_GET_TESSELMOVEABSOLUTEPARAMS";
        descriptor.notificationId = 87;
        return descriptor;
    }
};

TEST(SubmessageParameterFeatureTest, RequestsReceivesAndSetsThroughTheSubmessageFrames) {
    ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<SubmessagePresetFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>()));
    Testing::NamedNotificationRecorder notifications;
    feature->RegisterNotificationConsumer(&notifications);
    bed.Initialize();

    // The request carries the id 0x34 in its third byte. The first reply is 13 bytes, one short of
    // the four-byte position, and is ignored; the wait goes on until the 14-byte reply brings 9C
    // FF FF FF, or -100.
    bed.controller.Expect("C1 08 34 01 50 01")
        .Reply("C2 08 07 00 81 50 34 00 01 00 9C FF FF")
        .Reply("C2 08 08 00 81 50 34 00 01 00 9C FF FF FF");
    ZORV_MoveAbsoluteParams params{};
    ASSERT_EQ(feature->GetMoveAbsoluteParams(&params, 1000ms), ResultCode::Success);
    EXPECT_EQ(+params.position, -100);
    EXPECT_TRUE(bed.log->WaitFor("Received SUBMSG_PZMOT_GET_TESSELMOVEABSOLUTEPARAMS packet with unexpected size "
                                 "(13 bytes, expected 14). The packet was ignored.",
                                 60s));
    // Only the accepted reply raises events, so the short packet leaves no trace here. The feature
    // number is the replaced 87, while the setting keeps its inherited name.
    EXPECT_EQ(notifications.TakeEvents(), (std::vector<std::string>{"#87", "move.presetAbsolutePosition"}));

    // In a set the sub-message id is a word of its own, 34 00, ahead of the channel word. Together
    // with the four-byte position that makes the length 8.
    bed.controller.Expect("C0 08 08 00 D0 01 34 00 01 00 F4 01 00 00");
    EXPECT_EQ(feature->SetSetting("move.presetAbsolutePosition", Integer(500), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
    feature->UnregisterNotificationConsumer(&notifications);
}

TEST(VelocityParamsDeviceFeatureTest, WritesTheRecordBehindTheChannelWord) {
    ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<VelocityParamsDeviceFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed.Initialize();
    // Nothing is loaded first: a whole record needs no cached one to merge with. The fields follow
    // in record order, minimum 0, acceleration 4506 (0x119A, sent as 9A 11 00 00) and maximum
    // 219902 (0x35AFE, sent as FE 5A 03 00).
    bed.controller.Expect("13 04 0E 00 D0 01 01 00 00 00 00 00 9A 11 00 00 FE 5A 03 00");
    EXPECT_EQ(feature->SetVelocityParams(ZORV_VelocityParams{0, 4506, 219902}), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
