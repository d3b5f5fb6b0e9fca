/*
 * Tests the limit switch record as four cooperating pieces: a getter, a setter, a store of named
 * settings and a manager of batch copies. A reply passes through the getter into the store, which
 * announces the settings whose bits changed. A setting write goes from the store to the setter,
 * which changes the bits of that setting and sends the whole record. The tests that write settings
 * load a reply first, so that the bytes they expect start from a known record.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/motion/limitswitchparamsgetterdevicefeature.h"
#include "devices/features/motion/limitswitchparamssetterdevicefeature.h"
#include "devices/features/motion/limitswitchparamsstore.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/namednotificationrecorder.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Testing::Integer;
using Testing::Boolean;

using namespace std::chrono_literals;
using Testing::ScriptedModuleBed;

// Header-only request: id 0x0424 with its low byte first, and channel 1 in the third byte.
constexpr char LimitSwitchRequest[] = "24 04 01 00 50 01";
// cw 0x0002, ccw 0x0003, soft limits 1000 and -1000, word 12 0x0043
// (Profiled Stop, filter wheel).
constexpr char Reply[] = "25 04 10 00 81 50 01 00 02 00 03 00 E8 03 00 00 18 FC FF FF 43 00";

// The four pieces as a feature group wires them.
struct LimitSwitchBed {
    // The store receives the addresses of the proxies, whose targets are filled in only at the end
    // of the constructor, so nothing may load or write through the store before then. Without a
    // setter, the store gets null write interfaces and the two flags change places.
    explicit LimitSwitchBed(bool withSetter, std::vector<ZORV_SoftLimitOperatingMode> modes = {1, 2, 3},
                            LimitSwitchParams::StageConnected stage = LimitSwitchParams::StageConnected::Supported)
        : store(*getter_ref(), withSetter ? setter_ref() : nullptr, withSetter ? setter_ref() : nullptr, &batches,
                !withSetter, withSetter, modes, stage) {
        getter = bed.module.Add(std::make_shared<LimitSwitchParamsGetterDeviceFeature>(
            FirmwareVersion(), &store, std::make_shared<Protocol::Qel::StandardQelCommand>()));
        if (withSetter) {
            setter = bed.module.Add(std::make_shared<LimitSwitchParamsSetterDeviceFeature>(
                FirmwareVersion(), getter.get(), &store, batches,
                std::make_shared<Protocol::Qel::StandardQelCommand>()));
        }
        // The recorder is registered before the first load, so it also sees the names announced by
        // the first reply.
        store.RegisterNotificationConsumer(&names);
        bed.Initialize();
        getterProxy.target = getter.get();
        setterProxy.target = setter.get();
    }
    // The body of a destructor runs before the members are destroyed, so the store and the
    // recorder both still exist here.
    ~LimitSwitchBed() { store.UnregisterNotificationConsumer(&names); }

    // The store is built before the getter and setter it points to, as in a
    // feature group; these forwarders stand in for the members' addresses.
    struct GetterProxy : ILoadParams {
        LimitSwitchParamsGetterDeviceFeature* target = nullptr;
        // Forwards without a check, so a getter must have been attached before the store asks for
        // a load.
        ResultCode LoadParams(std::chrono::milliseconds wait) override { return target->LoadParams(wait); }
    };
    struct SetterProxy : IUpdateParams, ILimitSwitchParamsSetterDeviceFeature {
        LimitSwitchParamsSetterDeviceFeature* target = nullptr;
        ResultCode UpdateParams(std::uint16_t key, const ZORV_Value& value,
                                std::optional<std::int32_t> batch) override {
            return target->UpdateParams(key, value, batch);
        }
        ResultCode SetLimitSwitchParams(const ZORV_LimitSwitchParams& params) override {
            // Gives InternalError while no setter is attached. A bed without a setter hands the
            // store null pointers instead of this proxy.
            return target != nullptr ? target->SetLimitSwitchParams(params) : ResultCode::InternalError;
        }
    };
    GetterProxy* getter_ref() { return &getterProxy; }
    SetterProxy* setter_ref() { return &setterProxy; }

    // ASSERT_EQ needs a function that returns void. When it fails, it leaves Load but not the test
    // that called it.
    void Load() {
        bed.controller.Expect(LimitSwitchRequest).Reply(Reply);
        ASSERT_EQ(getter->LoadParams(1000ms), ResultCode::Success);
    }

    // Declaration order matters: the store's initializer takes the addresses of the two proxies
    // and of the batch manager, so they come before it. The recorder does too, and therefore
    // outlives the store it is registered with.
    GetterProxy getterProxy;
    SetterProxy setterProxy;
    ScriptedModuleBed bed;
    Testing::NamedNotificationRecorder names;
    ParamsManager<ZORV_LimitSwitchParams> batches;
    LimitSwitchParamsStore store;
    std::shared_ptr<LimitSwitchParamsGetterDeviceFeature> getter;
    std::shared_ptr<LimitSwitchParamsSetterDeviceFeature> setter;
};

// On the first reply each setting counts as changed, so "#23" is followed by seven names. On the
// second only one setting differs, yet "#23" still comes first.
TEST(LimitSwitchParamsTest, AFirstReplyUpdatesEverySettingInKeyOrderAndAChangedBitOnlyItsOwn) {
    LimitSwitchBed b(true);
    b.Load();
    EXPECT_EQ(b.names.TakeEvents(),
              (std::vector<std::string>{"#23", "limits.clockwiseHardLimitSwitchMode",
                                        "limits.counterclockwiseHardLimitSwitchMode", "limits.hardLimitSwitchesSwapped",
                                        "limits.clockwiseSoftLimit", "limits.counterclockwiseSoftLimit",
                                        "limits.softLimitOperatingMode", "limits.stageConnected"}));
    ZORV_Setting setting{};
    ASSERT_EQ(b.store.GetSetting("limits.stageConnected", setting, 0ms), ResultCode::Success);
    // Word 12 is 0x0043. Its bits 6-7 give 0x40 = 64, reported in place and not shifted down,
    // while the low bits give soft limit mode 3. The unary plus hands gtest a temporary and not a
    // reference to the field.
    EXPECT_EQ(+setting.value.integerValue, 64);
    ASSERT_EQ(b.store.GetSetting("limits.counterclockwiseSoftLimit", setting, 0ms), ResultCode::Success);
    EXPECT_EQ(+setting.value.integerValue, -1000);

    // Only bit 7 of the clockwise word differs.
    b.bed.controller.Expect(LimitSwitchRequest).Reply("25 04 10 00 81 50 01 00 82 00 03 00 E8 03 00 00 18 FC FF FF 43 00");
    ASSERT_EQ(b.getter->LoadParams(1000ms), ResultCode::Success);
    EXPECT_EQ(b.names.TakeEvents(), (std::vector<std::string>{"#23", "limits.hardLimitSwitchesSwapped"}));
}

// Each write builds on the record left by the one before it, so the changes add up from line to
// line and the order of the writes cannot be altered without changing the expected bytes.
TEST(LimitSwitchParamsTest, SettingWritesFollowTheBitRules) {
    LimitSwitchBed b(true);
    b.Load();
    // The swapped flag is bit 7 of both switch words: 0x02 becomes 0x82 and 0x03 becomes 0x83. The
    // limits and word 12 are sent back as they were loaded.
    b.bed.controller.Expect("23 04 10 00 D0 01 01 00 82 00 83 00 E8 03 00 00 18 FC FF FF 43 00");
    EXPECT_EQ(b.store.SetSetting("limits.hardLimitSwitchesSwapped", Boolean(true), std::nullopt), ResultCode::Success);
    // The mode replaces the word but keeps the swapped bit.
    b.bed.controller.Expect("23 04 10 00 D0 01 01 00 85 00 83 00 E8 03 00 00 18 FC FF FF 43 00");
    EXPECT_EQ(b.store.SetSetting("limits.clockwiseHardLimitSwitchMode", Integer(5), std::nullopt), ResultCode::Success);
    // Rotational stage: bits 6-7 replaced, the soft limit mode kept.
    b.bed.controller.Expect("23 04 10 00 D0 01 01 00 85 00 83 00 E8 03 00 00 18 FC FF FF 83 00");
    // 0x43 without bits 6-7 is 0x03, and adding 128 = 0x80 gives 0x83.
    EXPECT_EQ(b.store.SetSetting("limits.stageConnected", Integer(128), std::nullopt), ResultCode::Success);
    // The opposite case: bits 6-7 stay at 0x80 and the low bits change from 3 to 1, which gives
    // 0x81.
    b.bed.controller.Expect("23 04 10 00 D0 01 01 00 85 00 83 00 E8 03 00 00 18 FC FF FF 81 00");
    EXPECT_EQ(b.store.SetSetting("limits.softLimitOperatingMode", Integer(1), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(b.bed.controller.AllExpectationsMet()) << b.bed.controller.Describe();

    // Values reaching outside their field are refused and send nothing.
    const std::size_t sent = b.bed.controller.Requests().size();
    // 0x80 is the swapped bit, which belongs to another setting. Accepting it as a mode would let
    // one setting change the other.
    EXPECT_EQ(b.store.SetSetting("limits.clockwiseHardLimitSwitchMode", Integer(0x80), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_EQ(b.store.SetSetting("limits.softLimitOperatingMode", Integer(8), std::nullopt),
              ResultCode::InvalidArgument);
    // 65 is 0x41: bit 6 lies in the stage's field, but bit 0 belongs to the soft limit mode.
    EXPECT_EQ(b.store.SetSetting("limits.stageConnected", Integer(65), std::nullopt), ResultCode::InvalidArgument);
    // Key 7 goes straight to the setter, which refuses a key it does not know just as it refuses a
    // bad value.
    EXPECT_EQ(b.setter->UpdateParams(7, Integer(0), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(b.bed.controller.Requests().size(), sent);
}

// Both new limits are gathered in one copy of the record and sent together: 2000 = 0x07D0 goes out
// as D0 07 00 00, and -2000 = 0xFFFFF830 as 30 F8 FF FF. Two separate sends would not match the
// single expected message.
TEST(LimitSwitchParamsTest, ABatchOfTwoSettingsSendsOneSet) {
    LimitSwitchBed b(true);
    b.Load();
    SettingsDeviceFeature settings;
    settings.RegisterSettingsProviders({&b.store});
    b.bed.controller.Expect("23 04 10 00 D0 01 01 00 02 00 03 00 D0 07 00 00 30 F8 FF FF 43 00");
    EXPECT_EQ(settings.SetSettings(R"({"limits.clockwiseSoftLimit": 2000, "limits.counterclockwiseSoftLimit": -2000})"),
              ResultCode::Success);
    EXPECT_TRUE(b.bed.controller.AllExpectationsMet()) << b.bed.controller.Describe();
}

TEST(LimitSwitchParamsTest, AnImportRefusedByTheBitRulesLeavesNoBatchCopyBehind) {
    LimitSwitchBed b(true);
    b.Load();
    SettingsDeviceFeature settings;
    settings.RegisterSettingsProviders({&b.store});
    const std::size_t sent = b.bed.controller.Requests().size();
    EXPECT_EQ(settings.SetSettings(R"({"limits.clockwiseHardLimitSwitchMode": 128})"), ResultCode::InvalidArgument);
    // The first line is acceptable by itself, but the 8 in the second is refused. The import as a
    // whole then fails, and the valid limit of 5 is not sent either.
    EXPECT_EQ(settings.SetSettings("limits.clockwiseSoftLimit=5\nlimits.softLimitOperatingMode=8"),
              ResultCode::InvalidArgument);
    // Neither number may still hold a copy after the two refused imports.
    EXPECT_EQ(b.batches.GetExistingParams(1), nullptr);
    EXPECT_EQ(b.batches.GetExistingParams(2), nullptr);
    EXPECT_EQ(b.bed.controller.Requests().size(), sent);
}

TEST(LimitSwitchParamsTest, ARecordWithoutSoftLimitWordIsRefusedAndWrongSizesAreLogged) {
    LimitSwitchBed b(true);
    // The last field of the record is the soft limit word. A zero there is refused before anything
    // is sent.
    EXPECT_EQ(b.setter->SetLimitSwitchParams(ZORV_LimitSwitchParams{2, 3, 0, 0, 0}), ResultCode::InvalidArgument);
    EXPECT_TRUE(b.bed.controller.Requests().empty());

    // A correct reply has 22 bytes, a 6-byte header and 16 of data. The first reply lacks the last
    // word (6 + 14 = 20) and the second has two bytes too many (6 + 18 = 24). Both length fields
    // match their own packets, so it is the fixed size that rules them out.
    b.bed.controller.Expect(LimitSwitchRequest)
        .Reply("25 04 0E 00 81 50 01 00 02 00 03 00 E8 03 00 00 18 FC FF FF")
        .Reply("25 04 12 00 81 50 01 00 02 00 03 00 E8 03 00 00 18 FC FF FF 43 00 00 00");
    // With 0 ms the call sends the request and returns without waiting for a reply, hence Success
    // here and the wait on the log below.
    EXPECT_EQ(b.getter->LoadParams(0ms), ResultCode::Success);
    for (const char* size : {"20", "24"}) {
        EXPECT_TRUE(
            b.bed.log->WaitFor(std::string("Received HCMSG_MOT_GET_LIMSWITCHPARAMS packet with unexpected size (") +
                                   size + " bytes, expected 22). The packet was ignored.",
                               60s));
    }
    ZORV_LimitSwitchParams params{};
    // Neither ignored packet may fill the cache, so there is still nothing to hand out.
    EXPECT_EQ(b.getter->GetLimitSwitchParams(&params, 0ms), ResultCode::DataNotLoaded);
    EXPECT_EQ(b.store.GetStoredParams(nullptr), ResultCode::InvalidArgument);
}

// Reading still works without a setter: the load succeeds and the three hard limit settings are
// announced. With no soft limit settings and no stage setting, the other four names are missing
// from the events.
TEST(LimitSwitchParamsTest, AReadOnlyStoreRefusesEveryWriteWith13AndOffersOnlyTheHardLimitSettings) {
    LimitSwitchBed b(false, {}, LimitSwitchParams::StageConnected::NotSupported);
    b.Load();
    EXPECT_EQ(b.names.TakeEvents(), (std::vector<std::string>{"#23", "limits.clockwiseHardLimitSwitchMode",
                                                              "limits.counterclockwiseHardLimitSwitchMode",
                                                              "limits.hardLimitSwitchesSwapped"}));
    EXPECT_EQ(b.store.SetSetting("limits.clockwiseHardLimitSwitchMode", Integer(2), std::nullopt),
              ResultCode::ItemIsReadOnly);
    EXPECT_EQ(b.store.SetSetting("limits.hardLimitSwitchesSwapped", Boolean(true), std::nullopt),
              ResultCode::ItemIsReadOnly);
    // This store does not offer the soft limit setting at all, so the answer is InvalidArgument
    // and not ItemIsReadOnly.
    EXPECT_EQ(b.store.SetSetting("limits.clockwiseSoftLimit", Integer(2), std::nullopt), ResultCode::InvalidArgument);
    // A batch cannot be completed without a setter to send it.
    EXPECT_EQ(b.store.CompleteBatchUpdate(1), ResultCode::InternalError);
}

TEST(LimitSwitchParamsTest, SoftLimitModesOfferedAreTheProductsKnownOnes) {
    // Reads the choices from the last setting in the list. That is the soft limit mode only
    // because the stage setting, which would follow it, is not supported here.
    const auto offered = [](std::vector<ZORV_SoftLimitOperatingMode> modes) {
        const auto settings =
            LimitSwitchParamsStore::Settings(false, true, modes, LimitSwitchParams::StageConnected::NotSupported);
        return settings.back().definition.discreteValues;
    };
    EXPECT_EQ(offered({1, 2, 3, 4}),
              (DiscreteValues{{1, "Ignored"}, {2, "Immediate Stop"}, {3, "Profiled Stop"}, {4, "Restrict Moves"}}));
    // Mode 9 has no known name, so it is left out of the choices and the other three remain.
    EXPECT_EQ(offered({1, 2, 3, 9}), (DiscreteValues{{1, "Ignored"}, {2, "Immediate Stop"}, {3, "Profiled Stop"}}));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
