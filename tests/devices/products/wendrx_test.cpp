// Behaviour only the benchtop brushless rack has: the main unit's counts
// taken once from the record discovery read, its synchronised-move limits,
// and bay identification through the motherboard, asked by a bay or by the
// main unit. What every product shows is its row in producttable_test.cpp;
// what the bay shares with the compact brushless controllers is in
// brushlessproducts_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devices/featurelookup.h"
#include "devices/features/drive/iprofilemodeparamsdevicefeature.h"
#include "devices/features/framework/iidentifydevicefeature.h"
#include "devices/features/framework/irackidentifydevicefeature.h"
#include "devices/features/framework/isettingsdevicefeature.h"
#include "devices/features/stage/iconnectedproductdevicefeature.h"
#include "devices/products/wendrx.h"
#include "devices/products/wendrxlogicalchannel.h"
#include "devices/qeldevicefactory.h"
#include "support/scriptedbrushlessrack.h"
#include "support/scripteddevicebed.h"
#include "support/scriptedproduct.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using namespace std::chrono_literals;
using Testing::ScriptedController;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The rack's motherboard and bays 1 and 2 on one simulated stream, and
// devices of them from the library's factory.
class BrushlessRackBed {
public:
    // The scripts are loaded here, before a test can open a device, because the connect inside
    // Open already sends requests that the simulated controllers have to answer.
    BrushlessRackBed() : bed_(false) {
        Testing::ScriptBrushlessRack(rack_, Testing::BrushlessRackFields("WENDRC", 2));
        Testing::ScriptProduct(bayOne_, Testing::BrushlessRackBayTable(1));
        Testing::ScriptProduct(bayTwo_, Testing::BrushlessRackBayTable(2));
    }

    // Type 0 at 0x11 or type 1 at a bay's address, connected with
    // end-of-move messages unless `connect` is false; `record` is what
    // discovery read (null for none).
    std::shared_ptr<IQelDevice> Open(ZORV_DeviceType type, std::uint8_t address,
                                     std::shared_ptr<ZORV_HardwareInfo> record, bool connect = true) {
        auto info = std::make_shared<ZORV_DeviceInfo>();
        info->deviceType = type;
        // Type 0 gets the serial number that starts with 103, and a bay the one that starts with
        // 104. The size argument keeps the text inside the fixed array.
        std::snprintf(info->device, sizeof(info->device), "%s", type == 0 ? "103000001" : "104000001");
        // Starts as a failure, so the check below passes only if the factory really writes a
        // success.
        ResultCode result = ResultCode::Fail;
        auto device = factory_.Create(info, std::byte{address}, bed_.stream, bed_.stream, 0, std::move(record), result);
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that
        // returns a value. A null device therefore reaches the test, which asserts on it before
        // going on.
        EXPECT_EQ(result, ResultCode::Success);
        if (device && connect) {
            EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_SendEndOfMoveMessages), ResultCode::Success);
        }
        return device;
    }

    template <typename Feature>
    static Feature* Find(IQelDevice& device) {
        Feature* feature = nullptr;
        // A failed lookup is recorded, yet the pointer is returned all the same, and the tests
        // call through it at once. Ask only for features the product publishes.
        EXPECT_EQ(FindFeature<Feature>(device, feature), ResultCode::Success);
        return feature;
    }

    std::vector<std::string> Written() const { return bed_.journal->Written(); }
    std::vector<std::string> WrittenSince(std::size_t before) const {
        // Written returns a fresh copy, so it is held in a local: both iterators have to come from
        // the same vector. `before` is an earlier size of the journal and must not exceed the
        // present one.
        const std::vector<std::string> all = Written();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

private:
    // Declared first because the controllers and the factory below take its stream and log in
    // their initialisers, and members are built in order of declaration.
    Testing::ScriptedDeviceBed bed_;
    ScriptedController rack_{bed_.stream, 0x11};
    ScriptedController bayOne_{bed_.stream, 0x21};
    ScriptedController bayTwo_{bed_.stream, 0x22};
    QelDeviceFactory factory_{bed_.log, nullptr};
};

TEST(WendrXTest, WithoutARecordTheMainUnitHasNoBaysToLoadEvenWhenTheConnectReadsOne) {
    BrushlessRackBed bed;
    const auto device = bed.Open(0, 0x11, nullptr);
    ASSERT_NE(device, nullptr);
    const std::vector<std::string> written = bed.Written();
    // Shows that the connect did ask for the hardware record, so the two absences checked next are
    // not simply the result of a connect that never ran.
    EXPECT_THAT(written, Contains("05 00 00 00 11 01")) << "the connect asked for the record";
    // The bytes of a message identifier go out low byte first, so this text stands for identifier
    // 0x0060 and the next for 0x0264.
    EXPECT_THAT(written, Not(Contains(HasSubstr("60 00")))) << "no bay occupancy asked";
    EXPECT_THAT(written, Not(Contains(HasSubstr("64 02")))) << "no I/O port asked";
}

TEST(WendrXTest, ItsSynchronisedMovesTakeOneArrayOf60000EntriesAt102400Ns) {
    BrushlessRackBed bed;
    const auto device = bed.Open(0, 0x11, Testing::HardwareInfoRecord(Testing::BrushlessRackFields()));
    ASSERT_NE(device, nullptr);
    std::string settings;
    ASSERT_EQ(BrushlessRackBed::Find<Features::ISettingsDeviceFeature>(*device)->GetSettings(
                  settings, ZORV_SettingStringFormat_SemiStructured, true),
              ResultCode::Success);
    // The equals sign and the line end pin the whole value: 160000 or 600000 would not match. The
    // setting's name is not checked here, unlike in the two lines that follow.
    EXPECT_THAT(settings, HasSubstr("=60000\n"));
    EXPECT_THAT(settings, HasSubstr("numberOfTimePositionsArrays=1\n"));
    EXPECT_THAT(settings, HasSubstr("updateInterval=102400\n"));
}

// Bay identification goes to the motherboard with the bay's number, whether
// the bay asks or the main unit asks for it.
TEST(WendrXTest, ABayIdentifiesThroughTheMotherboardAsTheMainUnitAsksIt) {
    BrushlessRackBed bed;
    const auto bay = bed.Open(1, 0x22, Testing::HardwareInfoRecord(Testing::BrushlessRackBayTable(2).hardware));
    const auto rack = bed.Open(0, 0x11, Testing::HardwareInfoRecord(Testing::BrushlessRackFields()));
    ASSERT_NE(bay, nullptr);
    ASSERT_NE(rack, nullptr);

    // Counted after both devices are open, so the traffic of their connects stays out of the
    // comparison.
    std::size_t before = bed.Written().size();
    EXPECT_EQ(BrushlessRackBed::Find<Features::IIdentifyDeviceFeature>(*bay)->Identify(), ResultCode::Success);
    // Identifier 0x0223, low byte first, then bay 2, a zero, the motherboard's address 0x11 and
    // the sender 0x01. The bay opened at 0x22 has turned its address into the number 2, and
    // ElementsAre allows no second message.
    EXPECT_THAT(bed.WrittenSince(before), ::testing::ElementsAre("23 02 02 00 11 01"));

    before = bed.Written().size();
    // The main unit is handed the bay number instead of deriving it from an address, and must
    // still write the same six bytes.
    EXPECT_EQ(BrushlessRackBed::Find<Features::IRackIdentifyDeviceFeature>(*rack)->RackIdentify(std::byte{2}),
              ResultCode::Success);
    EXPECT_THAT(bed.WrittenSince(before), ::testing::ElementsAre("23 02 02 00 11 01"));
}

TEST(WendrXTest, ABayOutsideTheRacksAddressesCannotIdentify) {
    BrushlessRackBed bed;
    // Opened without a connect, since the bed scripts no controller at 0x24 that could answer one.
    const auto bay = bed.Open(1, 0x24, nullptr, false);
    ASSERT_NE(bay, nullptr);
    const std::size_t before = bed.Written().size();
    // The bay refuses by itself: the empty journal below shows that no request went out before the
    // error was returned.
    EXPECT_EQ(BrushlessRackBed::Find<Features::IIdentifyDeviceFeature>(*bay)->Identify(), ResultCode::InternalError);
    EXPECT_THAT(bed.WrittenSince(before), IsEmpty());
}

TEST(WendrXLogicalChannelTest, ItsStageAxisRecordNamesItsStage) {
    Testing::ScriptedDeviceBed bed(false);
    ScriptedController controller(bed.stream, 0x21);
    // The table is kept in a local because it is used twice: it scripts the controller's answers
    // and supplies the discovery record, so the two agree.
    const Testing::ScriptedProductTable table = Testing::BrushlessRackBayTable(
        1, Testing::StageAxisRecord("VARNEA", ZORV_StageAxisId_Single, 20000, 250000));
    Testing::ScriptProduct(controller, table);
    QelDeviceFactory factory(bed.log, nullptr);
    auto info = std::make_shared<ZORV_DeviceInfo>();
    info->deviceType = 1;
    ResultCode result = ResultCode::Fail;
    // The factory receives the hardware record but no stage, so the name read at the end has to
    // come from the scripted controller.
    const auto bay = factory.Create(info, std::byte{0x21}, bed.stream, bed.stream, 0,
                                    Testing::HardwareInfoRecord(table.hardware), result);
    ASSERT_NE(bay, nullptr);
    ASSERT_EQ(bay->SetOperatingModes(ZORV_OperatingMode_SendEndOfMoveMessages), ResultCode::Success);
    std::string name;
    ASSERT_EQ(BrushlessRackBed::Find<Features::IConnectedProductDeviceFeature>(*bay)->GetConnectedProductName(name),
              ResultCode::Success);
    EXPECT_EQ(name, "VARNEA");
}

TEST(WendrXLogicalChannelTest, RefusesAnSCurveProfileWithoutSending) {
    BrushlessRackBed bed;
    const auto bay = bed.Open(1, 0x21, Testing::HardwareInfoRecord(Testing::BrushlessRackBayTable(1).hardware));
    ASSERT_NE(bay, nullptr);
    const std::size_t before = bed.Written().size();
    ZORV_ProfileModeParams profile{};
    // The other fields stay zero; 2 is the S-curve choice that the bay has to turn down.
    profile.profile = 2;
    EXPECT_EQ(BrushlessRackBed::Find<Features::IProfileModeParamsDeviceFeature>(*bay)->SetProfileModeParams(profile),
              ResultCode::InvalidArgument);
    EXPECT_THAT(bed.WrittenSince(before), IsEmpty());
}

TEST(WendrXLogicalChannelTest, ItsLastCloseSendsNoDisconnect) {
    BrushlessRackBed bed;
    auto bay = bed.Open(1, 0x21, Testing::HardwareInfoRecord(Testing::BrushlessRackBayTable(1).hardware));
    ASSERT_NE(bay, nullptr);
    // Taken before both the shutdown and the release of the last reference, so a disconnect sent
    // by either would be seen.
    const std::size_t before = bed.Written().size();
    bay->ShutdownDevice(true);
    bay.reset();
    // Looks for the one message with identifier 0x0002 to address 0x21. Other messages may still
    // be written while closing, which is why the journal is not required to be empty.
    EXPECT_THAT(bed.WrittenSince(before), Not(Contains("02 00 00 00 21 01")));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
