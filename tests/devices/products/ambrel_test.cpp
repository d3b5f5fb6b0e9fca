// Behaviour only the integrated linear stage has: the firmware it requires
// follows the hardware version, discovery names it only from hardware
// version 3 on, its stage is named by the model text, and its stepper
// status is never acknowledged. What every product shows is its row in
// producttable_test.cpp; what it does through the C interface is in
// tests/api/ambrelthroughcinterface_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devices/di/deviceproducts.h"
#include "devices/di/devicerootmodule.h"
#include "devices/featurelookup.h"
#include "devices/products/ambrel.h"
#include "devices/qeldevicefactory.h"
#include "discovery/qeldevicediscovery.h"
#include "filesystem/filesystemmanager.h"
#include "settings/settingsmanager.h"
#include "support/hexbytes.h"
#include "support/scriptedambrel.h"
#include "support/scripteddevicebed.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

// `required` is the packed form of a firmware version, one byte per part: 0x03000B is 3.0.11.
struct AmbrelFirmwareCase {
    std::uint16_t hardwareVersion;
    std::uint32_t required;
};

// Every feature whose minimum is the chosen version.
std::vector<const Features::IGetRequiredFirmwareVersion*> ChosenFeatures(AmbrelDeviceFeatures& f) {
    // The pointers refer into the device's own feature set, so they are valid only while that
    // device lives. A feature missing from this list is not checked by the test below.
    return {&f.hardwareInfo,
            &f.limitSwitchParamsGetter,
            &f.automaticStatusUpdates,
            &f.buttonParams,
            &f.channelEnableState,
            &f.disconnect,
            &f.generalMoveParams,
            &f.homeParams,
            &f.identify,
            &f.jogParams,
            &f.moveAbsolute,
            &f.moveAbsoluteParams,
            &f.moveAbsoluteToProgrammedPosition,
            &f.moveHome,
            &f.moveJog,
            &f.moveRelative,
            &f.moveRelativeParams,
            &f.moveStop,
            &f.moveVelocity,
            &f.persistParams,
            &f.positionCounter,
            &f.potentiometerParams,
            &f.stepperStatus,
            &f.universalStatusBits,
            &f.velocityParams};
}

TEST(AmbrelTest, TheHardwareVersionChoosesOneFirmwareForTheDeviceAndEveryFeature) {
    // Hardware 3 needs 3.0.11 and hardware 4 needs 1.0.3, so the requirement does not rise with
    // the hardware version. Other versions get 255.255.255, the highest value the three parts can
    // hold.
    const AmbrelFirmwareCase cases[] = {
        {3, 0x03000B}, {4, 0x010003}, {0, 0xFFFFFF}, {2, 0xFFFFFF}, {5, 0xFFFFFF}};
    for (const AmbrelFirmwareCase& c : cases) {
        SCOPED_TRACE(c.hardwareVersion);
        // The device is built from a hand-made context, with a new record for each case, so the
        // hardware version is the only input that differs between rows.
        auto record = std::make_shared<ZORV_HardwareInfo>();
        record->serialNumber = 45000001;
        record->hardwareVersion = c.hardwareVersion;
        DI::DeviceContext context;
        context.hardwareInfo = record;
        context.deviceInfo = std::make_shared<ZORV_DeviceInfo>();
        const auto device = DI::GetDeviceProducts().byDeviceType.at(13)(DI::DeviceRootModule(context));
        // The product table hands out a general device. The cast proves that type 13 builds this
        // product and gives access to its feature set.
        auto* product = dynamic_cast<Ambrel*>(device.get());
        ASSERT_NE(product, nullptr);

        // Nothing received yet: the requirement is what the device asks for.
        FirmwareVersion reported;
        FirmwareVersion required;
        static_cast<void>(product->GetFirmwareVersionInfo(reported, required));
        EXPECT_EQ(required.ToUInt32(), c.required);
        for (const auto* feature : ChosenFeatures(product->GetFeatures())) {
            EXPECT_EQ(feature->GetRequiredFirmwareVersion().ToUInt32(), c.required);
        }
    }
}

TEST(AmbrelTest, DiscoveryNamesSerialPrefix45FromHardwareVersion3On) {
    const Discovery::QelDeviceDiscovery discovery(nullptr, nullptr);
    // Version 5 is still named here, although the firmware test above gives it the 255.255.255
    // requirement: discovery applies only a lower bound.
    for (const std::uint16_t hardwareVersion : {std::uint16_t{3}, std::uint16_t{4}, std::uint16_t{5}}) {
        const auto type = discovery.GetQelDeviceType(45000001, hardwareVersion, 1);
        ASSERT_TRUE(type.has_value()) << hardwareVersion;
        // The unary plus promotes the type id, so a failure prints a number even if the id is a
        // character-sized integer.
        EXPECT_EQ(+type->first, 13u);
        EXPECT_EQ(type->second, "Linear Translation Stage with Integrated Stepper Controller");
    }
    const auto older = discovery.GetQelDeviceType(45000001, 2, 1);
    // No type at all and some other type both pass; only type 13 is ruled out. The has_value()
    // test comes first so that an empty result is not dereferenced.
    EXPECT_TRUE(!older.has_value() || older->first != 13u);
}

// A device of the product from the library's factory on a scripted
// controller whose hardware information carries `model`.
class AmbrelBed {
public:
    // All members are built before the body runs, so the controller is scripted before Create()
    // can be called.
    explicit AmbrelBed(const std::string& model) : bed_(false), table_(Testing::AmbrelTable(model)) {
        Testing::ScriptProduct(bed_.controller, table_);
    }

    std::shared_ptr<IQelDevice> Create() {
        auto info = std::make_shared<ZORV_DeviceInfo>();
        info->deviceType = 13;
        std::snprintf(info->device, sizeof(info->device), "%s", "45000001");
        // Starts as a failure, so a factory that never wrote the result would not pass the check
        // below.
        ResultCode result = ResultCode::Fail;
        auto device = factory_.Create(info, std::byte{0x50}, bed_.stream, bed_.stream, 0,
                                      Testing::HardwareInfoRecord(table_.hardware), result);
        EXPECT_EQ(result, ResultCode::Success);
        return device;
    }

    Testing::ScriptedDeviceBed& Bed() { return bed_; }

private:
    // Has to stay declared before factory_, whose initializer uses bed_.log; members are built in
    // declaration order.
    Testing::ScriptedDeviceBed bed_;
    Testing::ScriptedProductTable table_;
    QelDeviceFactory factory_{bed_.log, std::make_shared<FileSystem::FileSystemManager>(
                                            std::make_shared<Settings::SettingsManager>())};
};

// Reads the stage name through the feature lookup, so it needs no knowledge of the concrete
// product type.
std::string ConnectedName(IQelDevice& device) {
    Features::IConnectedProductDeviceFeature* connected = nullptr;
    EXPECT_EQ(FindFeature<Features::IConnectedProductDeviceFeature>(device, connected), ResultCode::Success);
    std::string name;
    static_cast<void>(connected->GetConnectedProductName(name));
    return name;
}

struct AmbrelModelCase {
    const char* model;
    // What the identification reads and what the default open answers.
    const char* readAs;
    ResultCode open;
};

TEST(AmbrelTest, TheModelTextNamesTheStage) {
    // The refused rows cover text that is too long, a well-formed name that no stage has, and a
    // difference in letter case alone.
    const AmbrelModelCase cases[] = {
        {"AMBRELD", "AMBRELD", ResultCode::Success},
        {"AMBREA", "AMBREA", ResultCode::Success},
        // Eight characters, no terminator: all eight, which no stage has.
        {"AMBRELFX", "AMBRELFX", ResultCode::ConnectedProductNotSupported},
        {"AMBRELG", "AMBRELG", ResultCode::ConnectedProductNotSupported},
        {"ambreld", "ambreld", ResultCode::ConnectedProductNotSupported},
    };
    for (const AmbrelModelCase& c : cases) {
        SCOPED_TRACE(c.model);
        AmbrelBed bed(c.model);
        const auto device = bed.Create();
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Default), c.open);
        std::string name;
        auto* product = dynamic_cast<Ambrel*>(device.get());
        ASSERT_NE(product, nullptr);
        // Reading the text succeeds even after a refused open, which shows that the refusal comes
        // from the name matching no stage and not from a failed read.
        EXPECT_EQ(product->GetFeatures().autoSetConnectedProduct.GetConnectedProductName(name), ResultCode::Success);
        EXPECT_EQ(name, c.readAs);
        // A refused open leaves the device usable: the same object is opened a second time, with
        // identification switched off.
        if (c.open == ResultCode::Success) {
            EXPECT_EQ(ConnectedName(*device), c.model);
        } else {
            // Without identification the open goes on, with no stage.
            EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Default |
                                                ZORV_OperatingMode_DoNotAutoSetConnectedProduct),
                      ResultCode::Success);
        }
    }
}

// Sends two status updates that differ only in the encoder count, then compares the status items
// and the number of packets written before and after the second.
TEST(AmbrelTest, AStatusUpdateChangingTheEncoderCountChangesItsItemAloneAndIsNotAcknowledged) {
    AmbrelBed bed("AMBRELF");
    const auto device = bed.Create();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Default), ResultCode::Success);
    Features::IStatusItemsDeviceFeature* items = nullptr;
    ASSERT_EQ(FindFeature<Features::IStatusItemsDeviceFeature>(*device, items), ResultCode::Success);
    // Reads up to 13 items from index 0 into contiguous records and keeps only as many as the call
    // reports. The values are widened to 64 bits, and their order is kept so that two readings can
    // be compared by index.
    const auto values = [&] {
        std::vector<ZORV_StatusItem> records(13);
        std::uint16_t returned = 0;
        EXPECT_EQ(items->GetStatusItems(0, 13, records[0], returned), ResultCode::Success);
        std::vector<std::int64_t> read;
        for (std::uint16_t i = 0; i < returned; ++i) {
            read.push_back(std::int64_t{records[i].value.integerValue});
        }
        return read;
    };

    const auto push = [&](std::int32_t encoder) {
        // The position and the status bits are the same in each push, so any other item that
        // changes cannot be blamed on the input.
        const Testing::Bytes packet = Testing::StepperStatusPush(0x50, 1000, encoder, 0x80300000u);
        bed.Bed().Deliver(Testing::ToHex(packet).c_str());
    };
    // The first push sets the baseline. Both the items and the written count are taken after it,
    // so traffic from opening the device does not count.
    push(0);
    const std::vector<std::int64_t> before = values();
    const std::size_t written = bed.Bed().journal->Written().size();
    push(77);
    std::vector<std::int64_t> after = values();
    // Stops the test here on a short reading, before index 1 is used.
    ASSERT_EQ(after.size(), 13u);
    EXPECT_EQ(after[1], 77) << "item 22, second";
    // Puts the old value back at the one index expected to differ, so that comparing the whole
    // vectors covers the other twelve items at once.
    after[1] = before[1];
    EXPECT_EQ(after, before) << "no other item changed";
    EXPECT_EQ(before[0], 1000) << "no calibration: the position as reported";
    // An acknowledgement would be one more packet to the controller, so an unchanged count shows
    // that the second push drew no answer.
    EXPECT_EQ(bed.Bed().journal->Written().size(), written) << "nothing acknowledges a status update";
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
