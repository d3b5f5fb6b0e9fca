/*
 * Drives SettingsManager through its public calls, with loading and writing mocked and
 * notifications recorded. Definitions given to CreateSettings become stores that can be found by
 * name or by key. GetSetting finds a store by name, asks for a load first when the wait is
 * positive, and copies the store's record out; SetSetting checks the value and passes it to
 * UpdateParams without storing it. The typed Update calls work by key: they store the value and
 * then announce the setting's name. The fixture calls Initialize before it creates settings, and a
 * separate test covers a manager that was never initialised.
 */
#include "devices/features/framework/settingsmanager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "devices/features/framework/commonsettingnames.h"
#include "devices/features/framework/iloadparams.h"
#include "utilities/inotificationprovider.h"
#include "devices/features/framework/iupdateparams.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Testing::Integer;
using Testing::Float;

using namespace std::chrono_literals;
using testing::_;
using testing::Return;

class MockLoadParams : public ILoadParams {
public:
    MOCK_METHOD(ResultCode, LoadParams, (std::chrono::milliseconds wait), (override));
};

class MockUpdateParams : public IUpdateParams {
public:
    MOCK_METHOD(ResultCode, UpdateParams,
                (std::uint16_t key, const ZORV_Value& value, std::optional<std::int32_t> batch), (override));
};

// Records notifications and reads the block param1 addresses while the call
// lasts, as an application callback would; it may also call back into the
// manager from inside the notification.
class RecordingProvider : public INotificationProvider {
public:
    // Keeps the raw parameters next to the text, so a test can check the address and block size as
    // well as the name that was read.
    struct Entry {
        ZORV_NotificationId id;
        std::uint32_t param1;
        std::uint32_t param2;
        std::string blockText;
    };

    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override {
        std::string text;
        // param1 is an address squeezed into 32 bits, so it is widened through uintptr_t before
        // the cast. param2 bounds strnlen, which keeps the read inside the block even if no
        // terminator is found. A zero param1 leaves the text empty.
        if (param1 != 0) {
            const auto* block = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(param1));
            text.assign(block, strnlen(block, param2));
        }
        // The entry goes in before onNotify runs, because a callback may look at entries.back() to
        // learn which setting was announced.
        entries.push_back({id, param1, param2, text});
        if (onNotify) {
            onNotify();
        }
    }
    void RegisterNotificationConsumer(INotificationConsumer*) override {}
    void UnregisterNotificationConsumer(INotificationConsumer*) override {}

    std::vector<Entry> entries;
    std::function<void()> onNotify;
};

// Packed members are read by value: a reference to them may be misaligned.
std::int64_t ManagedIntegerIn(const ZORV_Value& value) {
    return value.integerValue;
}

// Returns a copy, since EXPECT_EQ takes its arguments by reference and must not bind to the packed
// member itself.
float FloatIn(const ZORV_Value& value) {
    return value.floatValue;
}

// Looks at integerValue only, so it suits expectations on integer settings and says nothing about
// the value's other members.
MATCHER_P(HoldsInteger, expected, "") {
    return arg.integerValue == expected;
}

// The home parameters' table, as a parameter feature would hand it over.
const std::vector<SettingDefinition> HomeSettings{
    SettingDefinition::Integer(0, "direction", "Direction").WithDiscreteValues({{1, "Forward"}, {2, "Reverse"}}),
    SettingDefinition::Integer(1, "limitSwitch", "Limit Switch").WithDiscreteValues({{4, "Forward"}, {1, "Reverse"}}),
    SettingDefinition::Integer(2, "offsetDistance", "Offset Distance")
        .WithUnits(1, 7)
        .WithRange(-2147483648, 2147483647),
    SettingDefinition::Integer(3, "velocity", "Velocity").WithUnits(2, 8).WithRange(0, 4294967295),
};

class FeatureSettingsManagerTest : public testing::Test {
protected:
    FeatureSettingsManagerTest() {
        manager_.Initialize(load_, provider_, &update_);
        manager_.CreateSettings("home", "Home", HomeSettings);
    }

    // A wait of 0ms never triggers a load, so this can be used without an expectation on load_. A
    // failed lookup is recorded against the name but does not stop the test; the caller then gets
    // a zeroed setting.
    ZORV_Setting Get(const std::string& name) {
        ZORV_Setting setting{};
        EXPECT_EQ(manager_.GetSetting(name, setting, 0ms), ResultCode::Success) << name;
        return setting;
    }

    // StrictMock turns a call without a matching expectation into a failure. Tests that set no
    // expectation therefore also prove that nothing was loaded or written.
    testing::StrictMock<MockLoadParams> load_;
    testing::StrictMock<MockUpdateParams> update_;
    RecordingProvider provider_;
    // Declared last so that it is destroyed first, while the mocks and the provider handed to
    // Initialize still exist.
    SettingsManager manager_;
};

TEST(FeatureSettingsManagerPathsTest, JoinsPartsWithoutTrimmingOrDroppingInnerEmptyParts) {
    SettingsManager manager;
    EXPECT_EQ(manager.CombineSettingNamePaths({"a"}), "a");
    EXPECT_EQ(manager.CombineSettingNamePaths({"a", "b", "c"}), "a.b.c");
    // An empty first part adds no leading separator, which lets settings be created without a
    // group. An empty part further in keeps its separator, so "a", "", "c" gives two dots in a
    // row.
    EXPECT_EQ(manager.CombineSettingNamePaths({"", "b"}), "b");
    EXPECT_EQ(manager.CombineSettingNamePaths({"a", "", "c"}), "a..c");
    EXPECT_EQ(manager.CombineSettingNamePaths({}), "");
    EXPECT_EQ(manager.CombineSettingNamePaths({" a ", "B"}), " a .B");
    EXPECT_EQ(manager.CombineSettingDisplayPaths({"Home", "Direction"}), "Home|Direction");
    EXPECT_EQ(manager.CombineSettingDisplayPaths({Settings::CommonDisplayNames::Group_TriggerOut,
                                                  Settings::CommonDisplayNames::TriggerOutPulseWidth}),
              "Trigger Out|Pulse Width");
    EXPECT_EQ(manager.CombineSettingNamePaths(
                  {Settings::CommonNames::Group_ControlLoops, Settings::CommonNames::SubGroup_Position,
                   Settings::CommonNames::IntegralLimit}),
              "controlLoops.position.integralLimit");
}

TEST_F(FeatureSettingsManagerTest, ATableBecomesSettingsInKeyOrder) {
    // Starts with one null entry to show that GetSettingStores appends: 1 entry already there plus
    // 4 home settings makes 5.
    std::vector<std::shared_ptr<ISettingStore>> stores{nullptr};
    manager_.GetSettingStores(stores);
    ASSERT_EQ(stores.size(), 5u);  // appended, not cleared
    EXPECT_EQ(stores[0], nullptr);
    EXPECT_EQ(stores[1]->GetName(), "home.direction");
    EXPECT_EQ(stores[2]->GetName(), "home.limitSwitch");
    EXPECT_EQ(stores[3]->GetName(), "home.offsetDistance");
    EXPECT_EQ(stores[4]->GetName(), "home.velocity");

    const ZORV_Setting limitSwitch = Get("home.limitSwitch");
    EXPECT_STREQ(limitSwitch.displayName, "Home|Limit Switch");
    EXPECT_EQ(limitSwitch.valueType, ZORV_ValueType_Integer);
    EXPECT_EQ(limitSwitch.hasDiscreteValues, 1);
    EXPECT_EQ(limitSwitch.hasMin, 0);
    EXPECT_EQ(limitSwitch.hasMax, 0);
    DiscreteValues values;
    manager_.GetSettingItem("home.limitSwitch")->GetDiscreteValues(values);
    // The table row lists 4 before 1, and the expected set lists 1 first, so the order in the row
    // must not affect what is read back.
    EXPECT_EQ(values, (DiscreteValues{{1, "Reverse"}, {4, "Forward"}}));

    const ZORV_Setting velocity = Get("home.velocity");
    EXPECT_EQ(velocity.scaleType, 2);
    EXPECT_EQ(velocity.unit, 8);
    EXPECT_EQ(velocity.hasDiscreteValues, 0);
    EXPECT_EQ(velocity.hasMin, 1);
    EXPECT_EQ(ManagedIntegerIn(velocity.minValue), 0);
    EXPECT_EQ(velocity.hasMax, 1);
    // 4294967295 is the top of an unsigned 32-bit value and does not fit a signed one, so this
    // also checks that bounds are carried in a wider integer.
    EXPECT_EQ(ManagedIntegerIn(velocity.maxValue), 4294967295);
    EXPECT_EQ(velocity.isValueSet, 0);
}

TEST_F(FeatureSettingsManagerTest, TypedTableRowsUseTheirOwnCreateOperations) {
    const std::vector<SettingDefinition> rows{
        // Units and bounds mean nothing to a boolean setting.
        SettingDefinition::Boolean(10, "enabled", "Enabled").WithUnits(3, 3).WithMinimum(1),
        SettingDefinition::String(11, "label", "Label").AsReadOnly(),
        SettingDefinition::Float(12, "gain", "Gain").WithUnits(4, 5).WithFloatRange(-1.5f, -2.5f),
        SettingDefinition::Integer(13, "crossed", "Crossed").WithRange(20, 10),
        // A lone bound is never taken as crossed with the absent one.
        SettingDefinition::Integer(14, "negative", "Negative").WithMaximum(-5),
        SettingDefinition::Integer(15, "positive", "Positive").WithMinimum(5),
    };
    // With an empty group name and display name the rows keep their bare names, such as "enabled"
    // without a leading dot.
    manager_.CreateSettings("", "", rows);

    const ZORV_Setting enabled = Get("enabled");
    EXPECT_EQ(enabled.valueType, ZORV_ValueType_Boolean);
    // The row asked for units 3, 3 and a minimum of 1; neither reaches the record of a boolean
    // setting.
    EXPECT_EQ(enabled.scaleType, 0);
    EXPECT_EQ(enabled.hasMin, 0);

    const ZORV_Setting label = Get("LABEL");
    EXPECT_EQ(label.valueType, ZORV_ValueType_String);
    EXPECT_EQ(label.isReadOnly, 1);

    // Float bounds are kept as given, even crossed.
    const ZORV_Setting gain = Get("gain");
    EXPECT_EQ(gain.valueType, ZORV_ValueType_Float);
    EXPECT_EQ(gain.scaleType, 4);
    EXPECT_EQ(gain.unit, 5);
    EXPECT_EQ(gain.hasMin, 1);
    EXPECT_EQ(FloatIn(gain.minValue), -1.5f);
    EXPECT_EQ(gain.hasMax, 1);
    EXPECT_EQ(FloatIn(gain.maxValue), -2.5f);

    ZORV_Setting crossed{};
    // A minimum of 20 above a maximum of 10 means no store is made, so the name is as unknown as
    // one that was never in the table. The other rows are still created.
    EXPECT_EQ(manager_.GetSetting("crossed", crossed, 0ms), ResultCode::InvalidArgument);

    const auto negative = manager_.GetSettingItem("negative");
    ASSERT_NE(negative, nullptr);
    // With only a maximum of -5, the range runs from the lowest signed 32-bit value up to -5, so
    // -4 is the first value refused. The setting with only a minimum mirrors this: 5 up to the
    // highest 32-bit value, with 4 refused.
    EXPECT_TRUE(negative->TakesValue(Integer(std::numeric_limits<std::int32_t>::min())));
    EXPECT_FALSE(negative->TakesValue(Integer(-4)));
    const auto positive = manager_.GetSettingItem("positive");
    ASSERT_NE(positive, nullptr);
    EXPECT_TRUE(positive->TakesValue(Integer(std::numeric_limits<std::int32_t>::max())));
    EXPECT_FALSE(positive->TakesValue(Integer(4)));

    // An absent bound is carried as 0 with its flag clear.
    const ZORV_Setting onlyMaximum = Get("negative");
    EXPECT_EQ(onlyMaximum.hasMin, 0);
    // The unary plus makes a temporary copy, which keeps EXPECT_EQ from binding a reference to a
    // packed member.
    EXPECT_EQ(+onlyMaximum.minValue.integerValue, 0);
    EXPECT_EQ(+onlyMaximum.maxValue.integerValue, -5);
    const ZORV_Setting onlyMinimum = Get("positive");
    EXPECT_EQ(onlyMinimum.hasMax, 0);
    EXPECT_EQ(+onlyMinimum.maxValue.integerValue, 0);
}

TEST_F(FeatureSettingsManagerTest, IntegerSettingsWithCrossedBoundsAreNotCreatedWhateverTheFlags) {
    // The maximum comes before the minimum in this call, so these arguments mean a maximum of 10
    // and a minimum of 20. Both flags are clear, yet the pair is still compared and the setting is
    // not created. Table rows behave differently: there a lone maximum of -5 is accepted although
    // the absent minimum is reported as 0.
    manager_.CreateIntegerSetting(20, "crossed", "Crossed", false, {}, 0, 0, false, 10, false, 20);
    // Equal bounds are not crossed; this setting exists and can hold 5.
    manager_.CreateIntegerSetting(21, "equal", "Equal", false, {}, 0, 0, true, 5, true, 5);
    EXPECT_EQ(manager_.GetSettingItem("crossed"), nullptr);
    ASSERT_NE(manager_.GetSettingItem("equal"), nullptr);
    std::vector<std::shared_ptr<ISettingStore>> stores;
    manager_.GetSettingStores(stores);
    // The 4 home settings plus "equal"; the crossed one leaves no entry behind.
    EXPECT_EQ(stores.size(), 5u);
}

TEST_F(FeatureSettingsManagerTest, NamesMatchWithoutRegardToCaseButAreNotTrimmed) {
    ASSERT_NE(manager_.GetSettingItem("HOME.Direction"), nullptr);
    // Both spellings must lead to the same store object, not to two stores with equal contents.
    EXPECT_EQ(manager_.GetSettingItem("HOME.Direction"), manager_.GetSettingItem("home.direction"));
    EXPECT_EQ(manager_.GetSettingItem(" home.direction"), nullptr);
    EXPECT_EQ(manager_.GetSettingItem("home.direction "), nullptr);
    EXPECT_EQ(manager_.GetSettingItem("home"), nullptr);

    ZORV_Setting untouched;
    // Filling the struct with a known byte shows that a failed lookup leaves the caller's record
    // alone: valueType still reads 0x5A afterwards.
    std::memset(&untouched, 0x5A, sizeof(untouched));
    EXPECT_EQ(manager_.GetSetting("home.nothing", untouched, 0ms), ResultCode::InvalidArgument);
    EXPECT_EQ(untouched.valueType, 0x5A);
    EXPECT_EQ(manager_.SetSetting("home.nothing", Integer(1), std::nullopt), ResultCode::InvalidArgument);
}

TEST_F(FeatureSettingsManagerTest, ALaterStoreReplacesAnEarlierOneByKeyAndByName) {
    // Reuses key 0 under a new name, while the next call reuses a name under the new key 9. Key
    // and name are separate ways in, so each call replaces an entry in one of them and adds an
    // entry in the other.
    manager_.CreateIntegerSetting(0, "home.other", "Home|Other", false, {}, 0, 0, false, 0, false, 0);
    manager_.CreateBooleanSetting(9, "Home.Velocity", "Home|Velocity", false);

    std::vector<std::shared_ptr<ISettingStore>> stores;
    manager_.GetSettingStores(stores);
    // Stores are listed by key: 0, 1, 2, 3 and 9. Key 0 now gives "home.other", and the integer
    // store at key 3 is still listed even though its name leads to the boolean store.
    ASSERT_EQ(stores.size(), 5u);
    EXPECT_EQ(stores[0]->GetName(), "home.other");
    EXPECT_EQ(stores[4]->GetName(), "Home.Velocity");

    // The replaced key-0 store is still found by its name.
    EXPECT_EQ(manager_.GetSettingItem("home.direction")->GetSettingKey(), 0);
    EXPECT_EQ(manager_.GetSettingItem("home.other")->GetSettingKey(), 0);
    EXPECT_EQ(manager_.GetSettingItem("home.velocity")->GetValueType(), ZORV_ValueType_Boolean);

    // Updates by key reach only the newer store.
    manager_.UpdateIntegerSetting(0, 2);
    EXPECT_TRUE(manager_.GetSettingItem("home.other")->IsValueSet());
    EXPECT_FALSE(manager_.GetSettingItem("home.direction")->IsValueSet());
}

TEST_F(FeatureSettingsManagerTest, OnlyAPositiveWaitLoadsAndTheLoadResultIsNotReported) {
    ZORV_Setting setting{};
    // Neither a negative nor a zero wait may reach LoadParams; the strict mock would fail the test
    // if one did.
    EXPECT_EQ(manager_.GetSetting("home.direction", setting, -1ms), ResultCode::Success);
    EXPECT_EQ(manager_.GetSetting("home.direction", setting, 0ms), ResultCode::Success);

    // The load times out, yet the call succeeds with whatever the store holds, here a record with
    // no value set. Callers must look at isValueSet to tell whether data has arrived.
    EXPECT_CALL(load_, LoadParams(1ms)).WillOnce(Return(ResultCode::Timeout));
    EXPECT_EQ(manager_.GetSetting("home.direction", setting, 1ms), ResultCode::Success);
    EXPECT_EQ(setting.isValueSet, 0);
    EXPECT_STREQ(setting.name, "home.direction");

    // A load that brings a record in shows in the copied setting.
    EXPECT_CALL(load_, LoadParams(2500ms)).WillOnce([this](std::chrono::milliseconds) {
        // Calls back into the manager while GetSetting is still waiting for the load. A plain
        // mutex held across LoadParams would deadlock here, and copying the record before the load
        // would miss the 2.
        manager_.UpdateIntegerSetting(0, 2);
        return ResultCode::Success;
    });
    EXPECT_EQ(manager_.GetSetting("Home.Direction", setting, 2500ms), ResultCode::Success);
    EXPECT_EQ(setting.isValueSet, 1);
    EXPECT_EQ(ManagedIntegerIn(setting.value), 2);
}

TEST_F(FeatureSettingsManagerTest, SetSettingChecksRangeThenReadOnlyThenHandsTheWriteOn) {
    // Read-only with a maximum of 10 and a minimum of 0. Writing 11 fails on range and writing 10
    // fails on read-only, which shows that the range is checked first.
    manager_.CreateIntegerSetting(7, "limited", "Limited", true, {}, 0, 0, true, 10, true, 0);

    EXPECT_EQ(manager_.SetSetting("home.velocity", Integer(-1), std::nullopt), ResultCode::InvalidArgument);
    // One above the maximum of 4294967295. Giving a batch id does not get a value past the range
    // check.
    EXPECT_EQ(manager_.SetSetting("home.velocity", Integer(4294967296), 3), ResultCode::InvalidArgument);
    EXPECT_EQ(manager_.SetSetting("limited", Integer(11), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(manager_.SetSetting("limited", Integer(10), std::nullopt), ResultCode::ItemIsReadOnly);

    // Discrete values are not enforced; the batch id is passed on as given.
    EXPECT_CALL(update_, UpdateParams(0, HoldsInteger(3), std::optional<std::int32_t>{}))
        .WillOnce(Return(ResultCode::Success));
    // 3 is not among the discrete values 1 and 2 of the direction setting, but it still goes to
    // UpdateParams, under the store's key 0 rather than its name.
    EXPECT_EQ(manager_.SetSetting("HOME.DIRECTION", Integer(3), std::nullopt), ResultCode::Success);
    EXPECT_CALL(update_, UpdateParams(3, HoldsInteger(4294967295), std::optional<std::int32_t>{7}))
        .WillOnce(Return(ResultCode::TransportError));
    // The code returned by UpdateParams reaches the caller unchanged.
    EXPECT_EQ(manager_.SetSetting("home.velocity", Integer(4294967295), 7), ResultCode::TransportError);

    // Writing does not change the stored value; the feature reports that.
    EXPECT_FALSE(manager_.GetSettingItem("home.direction")->IsValueSet());
}

TEST_F(FeatureSettingsManagerTest, NonFiniteFloatsAreRefusedBeforeTheFeatureSeesThem) {
    // Only a minimum of -1.5 is set. Infinity lies above it and would pass a bounds check alone,
    // so its refusal shows the separate test for finite numbers.
    manager_.CreateFloatSetting(8, "gain", "Gain", false, 0, 0, false, 0.0f, true, -1.5f);
    EXPECT_EQ(manager_.SetSetting("gain", Float(std::numeric_limits<float>::quiet_NaN()), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_EQ(manager_.SetSetting("gain", Float(std::numeric_limits<float>::infinity()), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_EQ(manager_.SetSetting("gain", Float(-1.6f), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_CALL(update_, UpdateParams(8, _, _)).WillOnce(Return(ResultCode::Success));
    // Bounds are inclusive: -1.5 is passed on, while -1.6 above was refused.
    EXPECT_EQ(manager_.SetSetting("gain", Float(-1.5f), std::nullopt), ResultCode::Success);
}

TEST_F(FeatureSettingsManagerTest, DataNotLoadedLeadsToOneLoadAndOneRetry) {
    {
        // The order matters here: write, load, write again. Expectations made while this object is
        // alive must be met in the order they are declared.
        testing::InSequence order;
        EXPECT_CALL(update_, UpdateParams(1, _, std::optional<std::int32_t>{5}))
            .WillOnce(Return(ResultCode::DataNotLoaded));
        EXPECT_CALL(load_, LoadParams(2500ms)).WillOnce(Return(ResultCode::Success));
        EXPECT_CALL(update_, UpdateParams(1, _, std::optional<std::int32_t>{5}))
            .WillOnce(Return(ResultCode::DataNotLoaded));
    }
    // The retry also reports DataNotLoaded, and that result is returned instead of starting a
    // second load. Both writes carry the same batch id 5.
    EXPECT_EQ(manager_.SetSetting("home.limitSwitch", Integer(4), 5), ResultCode::DataNotLoaded);
    // Checks the first stage now and clears its expectations, so calls made in the next stage
    // cannot be matched against them.
    testing::Mock::VerifyAndClearExpectations(&update_);
    testing::Mock::VerifyAndClearExpectations(&load_);

    // A failed load returns its own code and is not followed by a retry.
    EXPECT_CALL(update_, UpdateParams(1, _, _)).WillOnce(Return(ResultCode::DataNotLoaded));
    EXPECT_CALL(load_, LoadParams(2500ms)).WillOnce(Return(ResultCode::Timeout));
    EXPECT_EQ(manager_.SetSetting("home.limitSwitch", Integer(4), std::nullopt), ResultCode::Timeout);
    // Only update_ is cleared. The used-up Timeout expectation on load_ stays, but gMock tries
    // newer expectations first, so the next load meets the one declared below.
    testing::Mock::VerifyAndClearExpectations(&update_);

    EXPECT_CALL(update_, UpdateParams(1, _, _))
        .WillOnce(Return(ResultCode::DataNotLoaded))
        .WillOnce(Return(ResultCode::Success));
    EXPECT_CALL(load_, LoadParams(2500ms)).WillOnce(Return(ResultCode::Success));
    EXPECT_EQ(manager_.SetSetting("home.limitSwitch", Integer(4), std::nullopt), ResultCode::Success);
}

TEST(FeatureSettingsManagerInitTest, WorksWithoutUpdateParamsOrBeforeInitialize) {
    SettingsManager uninitialised;
    uninitialised.CreateIntegerSetting(0, "a", "A", false, {}, 0, 0, false, 0, false, 0);
    ZORV_Setting setting{};
    // A positive wait is harmless without a loader: the load is skipped and the record is still
    // copied.
    EXPECT_EQ(uninitialised.GetSetting("a", setting, 100ms), ResultCode::Success);
    // The write passes the checks but has nowhere to go, which is reported as Fail rather than
    // success.
    EXPECT_EQ(uninitialised.SetSetting("a", Integer(1), std::nullopt), ResultCode::Fail);
    // Storing a value does not depend on a notification provider having been set.
    uninitialised.UpdateIntegerSetting(0, 1);
    EXPECT_TRUE(uninitialised.GetSettingItem("a")->IsValueSet());

    testing::StrictMock<MockLoadParams> load;
    RecordingProvider provider;
    SettingsManager readOnlyFeature;
    readOnlyFeature.Initialize(load, provider, nullptr);
    readOnlyFeature.CreateIntegerSetting(0, "a", "A", false, {}, 0, 0, false, 0, false, 0);
    readOnlyFeature.CreateIntegerSetting(1, "b", "B", true, {}, 0, 0, false, 0, false, 0);
    EXPECT_EQ(readOnlyFeature.SetSetting("a", Integer(1), std::nullopt), ResultCode::Fail);
    // The read-only check comes before the check for an update object, so this setting gives
    // ItemIsReadOnly where the writable one gives Fail.
    EXPECT_EQ(readOnlyFeature.SetSetting("b", Integer(1), std::nullopt), ResultCode::ItemIsReadOnly);
}

TEST_F(FeatureSettingsManagerTest, EveryUpdateStoresTheValueAndAnnouncesTheName) {
    manager_.UpdateIntegerSetting(3, 4294967295);
    // The same value a second time is not filtered out, so two entries are expected. The unknown
    // key 99 adds none and is ignored without an error.
    manager_.UpdateIntegerSetting(3, 4294967295);
    manager_.UpdateIntegerSetting(99, 1);  // no such key

    ASSERT_EQ(provider_.entries.size(), 2u);
    for (const auto& entry : provider_.entries) {
        EXPECT_EQ(entry.id, ZORV_NotificationId_SettingChanged);
        // The notification carries the block's address in 32 bits, so the block has to lie in the
        // lowest 4 GiB of the address space; zero would mean there is no block.
        EXPECT_NE(entry.param1, 0u) << "no block below 4 GiB on this machine";
        // The size of the whole block, not the length of the name, which is 13 characters here.
        EXPECT_EQ(entry.param2, 128u);
        EXPECT_EQ(entry.blockText, "home.velocity");
    }
    const ZORV_Setting velocity = Get("home.velocity");
    EXPECT_EQ(velocity.isValueSet, 1);
    EXPECT_EQ(ManagedIntegerIn(velocity.value), 4294967295);
}

TEST_F(FeatureSettingsManagerTest, TypedUpdatesWriteTheirOwnMember) {
    manager_.CreateBooleanSetting(10, "flag", "Flag", false);
    manager_.CreateFloatSetting(11, "gain", "Gain", false, 0, 0, false, 0.0f, false, 0.0f);
    manager_.CreateStringSetting(12, "label", "Label", false);
    manager_.CreateStringSetting(13, "", "", false);

    manager_.UpdateBooleanSetting(10, true);
    manager_.UpdateFloatSetting(11, 0.1f);
    // Longer than the record's string member can hold. Only the first 23 characters are expected
    // back, with a terminator after them.
    manager_.UpdateStringSetting(12, std::string(30, 's'));
    manager_.UpdateStringSetting(13, "unnamed");  // stored, but nothing to announce

    EXPECT_EQ(Get("flag").value.booleanValue, 1);
    EXPECT_EQ(FloatIn(Get("gain").value), 0.1f);
    const ZORV_Setting label = Get("label");
    EXPECT_EQ(std::string(label.value.stringValue), std::string(23, 's'));
    EXPECT_TRUE(manager_.GetSettingItem("")->IsValueSet());

    std::vector<std::string> announced;
    for (const auto& entry : provider_.entries) {
        announced.push_back(entry.blockText);
    }
    // Four updates give three notifications, in the order the updates were made.
    EXPECT_EQ(announced, (std::vector<std::string>{"flag", "gain", "label"}));
}

TEST_F(FeatureSettingsManagerTest, AConsumerMayCallBackIntoTheManagerDuringTheNotification) {
    ZORV_Setting seen{};
    provider_.onNotify = [&] {
        // Reads the setting that has just been announced. It must already hold the new value, so
        // the manager has to store before it notifies, and it must not hold a non-recursive lock
        // during the call.
        EXPECT_EQ(manager_.GetSetting(provider_.entries.back().blockText, seen, 0ms), ResultCode::Success);
        EXPECT_EQ(manager_.SetSetting("home.direction", Integer(1), std::nullopt), ResultCode::Success);
    };
    // The write made inside the callback reaches UpdateParams once. It does not change the store
    // or cause another notification, so the callback does not run again.
    EXPECT_CALL(update_, UpdateParams(0, _, _)).WillOnce(Return(ResultCode::Success));
    manager_.UpdateIntegerSetting(2, -7);
    EXPECT_EQ(seen.isValueSet, 1);
    EXPECT_EQ(ManagedIntegerIn(seen.value), -7);
}

TEST_F(FeatureSettingsManagerTest, ReadersNeverSeeAHalfWrittenValue) {
    manager_.CreateStringSetting(20, "label", "Label", false);
    // 23 characters is the longest text the record keeps, so each write replaces every character
    // and a mixed read would match neither string.
    const std::string first(23, 'a');
    const std::string second(23, 'b');
    std::atomic<bool> done{false};
    // While this thread runs, it alone causes notifications, so the provider's entries are not
    // touched by two threads at once.
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            manager_.UpdateStringSetting(20, (i % 2) == 0 ? first : second);
        }
        done = true;
    });
    int reads = 0;
    // Also loops while nothing has been read, so at least one read happens even if the writer
    // finishes before this thread gets going.
    while (!done || reads == 0) {
        ZORV_Setting setting{};
        ASSERT_EQ(manager_.GetSetting("label", setting, 0ms), ResultCode::Success);
        // Reads made before the first write find no value set and have nothing to compare.
        if (setting.isValueSet != 0) {
            const std::string value(setting.value.stringValue);
            ASSERT_TRUE(value == first || value == second) << value;
        }
        ++reads;
    }
    writer.join();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
