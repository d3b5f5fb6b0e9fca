// Behaviour only the compact stepper controllers have. What every product
// shows (identity, published features, member table, settings and status
// items in order, connect bytes) is its row in producttable_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/devicefeaturegroup.h"
#include "devices/di/devicerootmodule.h"
#include "devices/featurelookup.h"
#include "devices/igetpublisheddevicefeaturegroup.h"
#include "devices/features/framework/statusitemstore.h"
#include "devices/products/gantra.h"
#include "devices/products/gantrb.h"
#include "devices/qeldevicefactory.h"
#include "support/callbackrecorder.h"
#include "support/hardwareinforeply.h"
#include "support/scriptedgantr.h"
#include "support/scripteddevicebed.h"
#include "support/statusitemschangedrecorder.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using Testing::Bytes;
using ::testing::ElementsAre;

constexpr ZORV_OperatingMode GantrModes = ZORV_OperatingMode_SendEndOfMoveMessages;

std::shared_ptr<ZORV_DeviceInfo> GantrDeviceInfo(ZORV_DeviceType type, const char* serial) {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    info->deviceType = type;
    std::snprintf(info->device, sizeof(info->device), "%s", serial);
    return info;
}

// The first generation, built by the test's own table in the second's
// place: no device type selects it.
constexpr ZORV_DeviceType GantrAOwnType = 11;

// Starts from a copy of the library's table and replaces the entry for type 11, so the other
// entries still build as usual and the library's table stays unaltered. A device's generation then
// depends on which factory creates it, not on its type number.
DI::DeviceProducts GantrAProducts() {
    DI::DeviceProducts products = DI::GetDeviceProducts();
    // Captures nothing; what differs per device comes from the module passed in. The declared
    // return type makes the builder yield an IQelDevice pointer, which a plain make_shared<GantrA>
    // would not. The group and the device are both given the process's unit provider.
    products.byDeviceType[GantrAOwnType] = [](const DI::DeviceRootModule& module) -> std::shared_ptr<IQelDevice> {
        return std::make_shared<GantrA>(
            module.GetDeviceInfo(),
            std::make_shared<GantrADeviceFeatureGroup>(module.CreateStatusItemStore(),
                                                       DI::DeviceRootModule::GetUnitProvider(),
                                                       DI::DeviceRootModule::GetConnectedProductFactory(),
                                                       module.GetHardwareInfo()),
            DI::DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    return products;
}

// A compact stepper controller from the factory, bound at 0x50 to its
// scripted twin on the simulated stream.
class GantrTest : public ::testing::Test {
protected:
    GantrTest() : bed(false) {}

    // The second generation (or the first) with `table`, created but not
    // connected.
    std::shared_ptr<IQelDevice> Create(const Testing::ScriptedProductTable& table, bool firstGeneration = false) {
        // Scripted before the factory runs, from the same table that supplies the hardware record,
        // so the controller and the record agree.
        Testing::ScriptProduct(bed.controller, table);
        ResultCode result = ResultCode::Fail;
        auto device = (firstGeneration ? firstGenerationFactory : factory)
                          .Create(GantrDeviceInfo(11, firstGeneration ? "26000002" : "26000001"), std::byte{0x50}, bed.stream, bed.stream, GantrModes, Testing::HardwareInfoRecord(table.hardware), result);
        EXPECT_EQ(result, ResultCode::Success);
        return device;
    }

    template <typename Feature>
    static Feature* Find(IQelDevice& device) {
        Feature* feature = nullptr;
        EXPECT_EQ(FindFeature<Feature>(device, feature), ResultCode::Success);
        return feature;
    }

    // Turns a failed read into the text "(none)", so one column of the case table can hold either
    // a stage name or its absence.
    static std::string StageOf(IQelDevice& device) {
        std::string stage;
        const ResultCode result = Find<Features::IConnectedProductDeviceFeature>(device)->GetConnectedProductName(stage);
        return result == ResultCode::Success ? stage : "(none)";
    }

    // The bed has to be declared first, since both factories are built from bed.log; reverse
    // destruction then also removes it last.
    Testing::ScriptedDeviceBed bed;
    QelDeviceFactory factory{bed.log, nullptr};
    QelDeviceFactory firstGenerationFactory{bed.log, nullptr, GantrAProducts()};
};

TEST_F(GantrTest, TheStageComesFromRecordBytes80And81AloneThroughThePreset) {
    struct Case {
        const char* name;
        std::uint16_t stageId;
        std::uint8_t deviceDependentFill;
        ZORV_OperatingMode modes;
        ResultCode expected;
        const char* stage;
    };
    // 0x0140 shares its low byte with DUNVA's 0x0040. If only byte 80 were read, that row would
    // identify DUNVA, so its rejection shows that byte 81 counts. The last two rows use the same
    // id 0x0001, and only the mode flag decides between refusal and success without a stage.
    const Case cases[] = {
        {"VELMOG", 0x00B0, 0x00, GantrModes, ResultCode::Success, "VELMOG"},
        // Bytes 66 to 77 play no part, whatever they hold.
        {"VELMOG beside noise", 0x00B0, 0xA5, GantrModes, ResultCode::Success, "VELMOG"},
        {"DUNVA", 0x0040, 0xFF, GantrModes, ResultCode::Success, "DUNVA"},
        {"high byte counts", 0x0140, 0x00, GantrModes, ResultCode::ConnectedProductNotSupported, "(none)"},
        {"unknown id", 0x0001, 0x00, GantrModes, ResultCode::ConnectedProductNotSupported, "(none)"},
        {"identification off", 0x0001, 0x00, GantrModes | ZORV_OperatingMode_DoNotAutoSetConnectedProduct,
         ResultCode::Success, "(none)"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Testing::ScriptedDeviceBed caseBed(false);
        QelDeviceFactory caseFactory(caseBed.log, nullptr);
        Testing::ScriptedProductTable table = Testing::GantrBTable(each.stageId);
        // Must happen before the table is used: the scripted controller and the record given to
        // the factory are both made from it.
        table.hardware.deviceDependentData.fill(each.deviceDependentFill);
        Testing::ScriptProduct(caseBed.controller, table);
        ResultCode created = ResultCode::Fail;
        const auto device = caseFactory.Create(GantrDeviceInfo(11, "26000001"), std::byte{0x50}, caseBed.stream,
                                               caseBed.stream, GantrModes, Testing::HardwareInfoRecord(table.hardware),
                                               created);
        ASSERT_EQ(created, ResultCode::Success);
        Testing::CallbackRecorder recorder;
        ASSERT_EQ(dynamic_cast<QelDevice&>(*device).AddNotificationHandler(&Testing::CallbackRecorder::OnNotification,
                                                                           recorder.UserData()),
                  ResultCode::Success);

        EXPECT_EQ(device->SetOperatingModes(each.modes), each.expected);
        EXPECT_EQ(StageOf(*device), each.stage);
        // Compares two truths: a notification arrives exactly when a stage was set, so a refused
        // or skipped identification must stay silent.
        EXPECT_EQ(recorder.NotificationCount(ZORV_NotificationId_ConnectedProductChanged) > 0,
                  std::string(each.stage) != "(none)");
    }
}

TEST_F(GantrTest, TheCatalogueOffersTheThirteenCompactStepperStagesInOrder) {
    const auto device = Create(Testing::GantrBTable());
    auto* preset = Find<Features::IPresetConnectedProductDeviceFeature>(*device);
    ASSERT_NE(preset, nullptr);
    std::string names;
    ASSERT_EQ(preset->GetSupportedProducts(names), ResultCode::Success);
    // Compared as one string, so a stage added, dropped or moved in the catalogue fails here, as
    // would a space after a comma.
    EXPECT_EQ(names, "VELMOG,VELMOH,VYA,VYRB,VYRDC,DUNVA,DUNVB,DUNVC,GLIMBD,GLIMBE,GLIMBF,KOVRA,DWEA");
}

TEST_F(GantrTest, BowIndexIsWrittenAsItsRecordAndItsSettingNamesTheProfiles) {
    const auto device = Create(Testing::GantrBTable());
    ASSERT_EQ(device->SetOperatingModes(GantrModes), ResultCode::Success);

    ASSERT_EQ(Find<Features::IBowIndexDeviceFeature>(*device)->SetBowIndex(19), ResultCode::Success);
    // Id 0x04F4, four data bytes, channel 1, then the index low byte first: 19 is 0x13, hence 13
    // 00. The setter passes 19 on although the names checked below end at S-Curve 18.
    EXPECT_EQ(bed.journal->Written().back(), "F4 04 04 00 D0 01 01 00 13 00");

    std::string profiles;
    ASSERT_EQ(Find<Features::ISettingsDeviceFeature>(*device)->GetSettingDiscreteValues("move.bowIndex", profiles),
              ResultCode::Success);
    EXPECT_NE(profiles.find("Trapezoidal"), std::string::npos) << profiles;
    EXPECT_NE(profiles.find("S-Curve 1"), std::string::npos) << profiles;
    EXPECT_NE(profiles.find("S-Curve 18"), std::string::npos) << profiles;
    EXPECT_EQ(profiles.find("S-Curve 19"), std::string::npos) << profiles;
}

TEST_F(GantrTest, TheLimitSettingsAreWritableOnTheSecondGenerationAndReadOnlyOnTheFirst) {
    struct Case {
        bool firstGeneration;
        ResultCode expected;
    };
    for (const Case& each : {Case{false, ResultCode::Success}, Case{true, ResultCode::ItemIsReadOnly}}) {
        SCOPED_TRACE(each.firstGeneration ? "first generation" : "second generation");
        Testing::ScriptedDeviceBed caseBed(false);
        QelDeviceFactory caseFactory(caseBed.log, nullptr,
                                     each.firstGeneration ? GantrAProducts() : DI::GetDeviceProducts());
        Testing::ScriptedProductTable table = each.firstGeneration ? Testing::GantrATable() : Testing::GantrBTable();
        // The stages' own limit record: clockwise 4, counterclockwise 1, no
        // software limits (mode 1).
        for (Testing::ScriptedParameterReply& reply : table.parameters) {
            // Replaces just the reply to 0x0424, before the table is scripted, so the connect
            // loads known limits.
            if (reply.requestId == 0x0424) {
                reply.record = Testing::Hex("04 00 01 00 00 00 00 00 00 00 00 00 01 00");
            }
        }
        Testing::ScriptProduct(caseBed.controller, table);
        // The scripted record with its first word changed from 4 to 2; the 1 behind it and the
        // final mode 1 go back unaltered. The data length 0x10 is 2 channel bytes plus the 14-byte
        // record.
        caseBed.controller.Allow(Testing::Hex("23 04 10 00 D0 01 01 00 02 00 01 00 00 00 00 00 00 00 00 00 01 00"));
        ResultCode created = ResultCode::Fail;
        const auto device = caseFactory.Create(
            GantrDeviceInfo(11, "26000001"), std::byte{0x50},
            caseBed.stream, caseBed.stream, GantrModes, Testing::HardwareInfoRecord(table.hardware), created);
        ASSERT_EQ(created, ResultCode::Success);
        // The connect has to come before SetSetting: one changed field goes out as part of a whole
        // record, and the others must be the values just loaded.
        ASSERT_EQ(device->SetOperatingModes(GantrModes), ResultCode::Success);

        ZORV_Value mode{};
        mode.integerValue = 2;
        EXPECT_EQ(Find<Features::ISettingsDeviceFeature>(*device)->SetSetting("limits.clockwiseHardLimitSwitchMode",
                                                                             mode, std::nullopt),
                  each.expected);
        const std::vector<std::string> written = caseBed.journal->Written();
        // Holds in both directions. On the second generation the last message is the new record;
        // on the first the setting is refused, and the last message must be something else.
        EXPECT_EQ(written.back() == "23 04 10 00 D0 01 01 00 02 00 01 00 00 00 00 00 00 00 00 00 01 00",
                  !each.firstGeneration);
    }
}

TEST_F(GantrTest, TheFirstGenerationNeedsNewerFirmwareOnlyForItsTriggerAndPowerFeatures) {
    const auto device = Create(Testing::GantrATable(), true);
    // Crosses from the feature's own interface to the one that reports its firmware version; the
    // reference cast throws if the feature lacks it. The version comes back as one number, so
    // 0x010011 is one step above 0x010010.
    const auto firmware = [](const auto* feature) {
        return dynamic_cast<const Features::IGetRequiredFirmwareVersion&>(*feature).GetRequiredFirmwareVersion().ToUInt32();
    };
    EXPECT_EQ(firmware(Find<Features::ITesselIoTriggerParamsDeviceFeature>(*device)), 0x010011U);
    EXPECT_EQ(firmware(Find<Features::IPowerParamsDeviceFeature>(*device)), 0x010011U);
    EXPECT_EQ(firmware(Find<Features::ITesselPositionTriggerParamsDeviceFeature>(*device)), 0x010010U);
    EXPECT_EQ(firmware(Find<Features::IBowIndexDeviceFeature>(*device)), 0x010010U);
}

TEST_F(GantrTest, TheGenerationsDifferInTheLimitSwitchSetterAlone) {
    struct Case {
        bool firstGeneration;
        std::size_t processors;
        std::size_t notifiers;
        std::size_t published;
    };
    // The first generation has one fewer of each: 32 against 33 processors, 35 against 36
    // notifiers, 42 against 43 published. A single absent setter, counted once in each role,
    // accounts for it; the settings providers and parameter loaders stay at 13 for both.
    for (const Case& each : {Case{false, 33, 36, 43}, Case{true, 32, 35, 42}}) {
        SCOPED_TRACE(each.firstGeneration ? "first generation" : "second generation");
        Testing::ScriptedDeviceBed caseBed(false);
        QelDeviceFactory caseFactory(caseBed.log, nullptr,
                                     each.firstGeneration ? GantrAProducts() : DI::GetDeviceProducts());
        const Testing::ScriptedProductTable table = each.firstGeneration ? Testing::GantrATable() : Testing::GantrBTable();
        ResultCode created = ResultCode::Fail;
        // Nothing is scripted and nothing connects, because the roles are read straight after
        // creation.
        const auto device = caseFactory.Create(GantrDeviceInfo(11, "26000001"), std::byte{0x50}, caseBed.stream,
                                               caseBed.stream, GantrModes, Testing::HardwareInfoRecord(table.hardware),
                                               created);
        ASSERT_EQ(created, ResultCode::Success);
        const auto& group = dynamic_cast<const DeviceFeatureGroup&>(
            *dynamic_cast<IGetPublishedDeviceFeatureGroup&>(*device).GetPublishedDeviceFeatureGroup());
        const DeviceFeatureRoles& roles = group.GetRoles();
        EXPECT_EQ(roles.messageProcessors.size(), each.processors);
        EXPECT_EQ(roles.notificationProviders.size(), each.notifiers);
        EXPECT_EQ(roles.settingsProviders.size(), 13U);
        EXPECT_EQ(roles.parameterLoaders.size(), 13U);
        // Its accessors, the unit converter's three among them.
        EXPECT_EQ(roles.published.size(), each.published);
    }
}

TEST(GantrStepperStatusStoreTest, AStatusChangingOnlyTheEncoderCountChangesItem22Alone) {
    const auto items = std::make_shared<Features::StatusItemStore>();
    Testing::StatusItemsChangedRecorder recorder;
    // Writes into the item store passed in, which is what tells the recorder of changes; no device
    // or controller is involved.
    GantrStepperStatusStore store(items);
    items->RegisterNotificationConsumer(&recorder);
    // Fills in the items first. The changes this causes are counted in `before`, so they do not
    // enter the check below.
    ASSERT_EQ(store.SetStepperStatus({100, 5, 0x80000000u}), ResultCode::Success);
    const std::size_t before = recorder.ChangedIds().size();

    // Only the encoder count moves, from 5 to 6; the 100 and the last word are repeated and must
    // not be reported again.
    ASSERT_EQ(store.SetStepperStatus({100, 6, 0x80000000u}), ResultCode::Success);

    const auto changed = recorder.ChangedIds();
    // Exactly one further notification is allowed, and it must name one id alone. The recorder
    // keeps optional entries, hence the Optional matcher around the list.
    ASSERT_EQ(changed.size(), before + 1);
    EXPECT_THAT(changed.back(), ::testing::Optional(ElementsAre(ZORV_StatusItemId_EncoderCounter)));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
