// Behaviour only the benchtop piezo channels have (a bay of the rack; the
// single-channel unit shares it). What every product shows is its row in
// producttable_test.cpp.
#include "devices/products/yarrixlogicalchannel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/featurelookup.h"
#include "devices/features/framework/isettingsdevicefeature.h"
#include "devices/features/framework/istatusmodedevicefeature.h"
#include "devices/features/piezo/ipiezostatusdevicefeature.h"
#include "devices/qeldevicefactory.h"
#include "support/scriptedbenchtoppiezo.h"
#include "support/scriptedproduct.h"
#include "support/scripteddevicebed.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both the type number and the serial string go to the factory. make_shared value-initialises the
// record, so the fields not set here are zero, and snprintf bounds the copy by the array and ends
// it with a null.
std::shared_ptr<ZORV_DeviceInfo> BayDeviceInfo() {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    info->deviceType = 4;
    std::snprintf(info->device, sizeof(info->device), "%s", "91000002");
    return info;
}

// The rack's second bay from the library's factory, connected at 0x22 to a
// scripted bay on the simulated stream (the rack itself is not there).
class YarriXBayTest : public ::testing::Test {
protected:
    // The checks here are EXPECT because ASSERT returns from its function, which a constructor
    // cannot do. The result starts as Fail, so a factory that leaves it unwritten is noticed.
    YarriXBayTest() : bed(false) {
        const Testing::ScriptedProductTable table = Testing::YarriXBayTable();
        // The bay has its answers before the factory and the connect can write to it.
        Testing::ScriptProduct(bay, table);
        ResultCode result = ResultCode::Fail;
        device = factory.Create(BayDeviceInfo(), std::byte{0x22}, bed.stream, bed.stream, ZORV_OperatingMode_Default,
                                Testing::HardwareInfoRecord(table.hardware), result);
        EXPECT_EQ(result, ResultCode::Success);
        EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Default), ResultCode::Success);
        // Taken last, so that Since() leaves out everything the connect wrote.
        connectWrites = bed.journal->Written().size();
    }
    // The device goes first, while the stream, the journal and the scripted bay it works with
    // still exist.
    ~YarriXBayTest() override { device.reset(); }

    template <typename Feature>
    Feature& Find() {
        Feature* feature = nullptr;
        EXPECT_EQ(FindFeature<Feature>(*device, feature), ResultCode::Success);
        return *feature;
    }

    // What was written since the connect.
    std::vector<std::string> Since() const {
        // One snapshot supplies both iterators; two calls could give iterators of different
        // vectors.
        const auto written = bed.journal->Written();
        return {written.begin() + static_cast<std::ptrdiff_t>(connectWrites), written.end()};
    }

    Testing::ScriptedDeviceBed bed;
    // Declared after the bed because it is built on the bed's stream, and members are initialised
    // in order of declaration.
    Testing::ScriptedController bay{bed.stream, 0x22};
    QelDeviceFactory factory{bed.log, nullptr};
    std::shared_ptr<IQelDevice> device;
    std::size_t connectWrites = 0;
};

TEST_F(YarriXBayTest, IdentifyNamesTheBayToTheRacksMotherboard) {
    ASSERT_EQ(Find<Features::IIdentifyDeviceFeature>().Identify(), ResultCode::Success);
    // The packet is addressed to 0x11 and not to the bay's own 0x22; its third byte, 02, is the
    // bay number that the device also reports as its logical channel.
    EXPECT_THAT(Since(), ElementsAre("23 02 02 00 11 01"));
    std::int64_t channel = 0;
    auto* bayDevice = dynamic_cast<YarriXLogicalChannel*>(device.get());
    ASSERT_NE(bayDevice, nullptr);
    ASSERT_TRUE(bayDevice->GetLogicalChannelNumber(channel));
    EXPECT_EQ(channel, 2);
}

TEST_F(YarriXBayTest, ItsSettingsComeInTheOrderOfTheirFourProviders) {
    auto& settings = Find<Features::ISettingsDeviceFeature>();
    std::vector<ZORV_Setting> records(16);
    std::uint16_t copied = 0;
    // Room for 16 where seven are expected, so an extra setting shows in the count instead of
    // being cut off.
    ASSERT_EQ(settings.GetSettings(0, 16, records.data(), copied), ResultCode::Success);
    std::vector<std::string> names;
    for (std::uint16_t i = 0; i < copied; ++i) {
        // strnlen stops at the end of the array, so a name that fills it without a null is still
        // read within bounds.
        names.emplace_back(records[i].name, strnlen(records[i].name, sizeof(records[i].name)));
    }
    // Maximum output voltage, position loop, control source, slew rates.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), "outputVoltage.voltageRange");
    // rfind with position 0 matches at the start only, which makes it a prefix test. Indexes 1, 3
    // and 5 are where the second, third and fourth provider begin.
    EXPECT_EQ(names[1].rfind("controlLoops.position.", 0), 0u) << names[1];
    EXPECT_EQ(names[3].rfind("outputVoltage.controlSource.", 0), 0u) << names[3];
    // "SlewRate" has eight letters, so finding it at size minus 8 means the name ends with it.
    EXPECT_EQ(names[5].find("SlewRate"), names[5].size() - 8) << names[5];
    // Neither the travel nor the loop mode can be set by name.
    for (const char* name : {"controlLoops.loopMode", "travelRange.maximumTravel"}) {
        EXPECT_EQ(settings.SetSetting(name, ZORV_Value{}, std::nullopt), ResultCode::InvalidArgument) << name;
    }
}

TEST_F(YarriXBayTest, AutomaticPollingStopsTheUpdatesAndIsNotSupported) {
    EXPECT_EQ(Find<Features::IStatusModeDeviceFeature>().SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling),
              ResultCode::FunctionNotSupported);
    // The refusal is not silent: the message that stops the updates has gone out to 0x22 all the
    // same.
    EXPECT_THAT(Since(), ElementsAre("12 00 01 00 22 01"));
}

TEST_F(YarriXBayTest, TheStatusIsNeverAskedForOnlyPushed) {
    auto& status = Find<Features::Piezo::IPiezoStatusDeviceFeature>();
    ZORV_PZ_Status record{};
    EXPECT_EQ(status.GetPiezoStatus(&record, 1000ms), ResultCode::DataNotLoaded);
    EXPECT_THAT(Since(), IsEmpty());

    // This is what the device writes back on receiving a push. It is expected before the push is
    // made, and waiting for it lets the push arrive before the record is read.
    bay.Expect("62 06 01 00 22 01");
    // The length 0A covers ten bytes, low byte first: channel 01 00, voltage 34 12 (0x1234),
    // position 78 56 (0x5678) and status bits 00 00 00 80 (0x80000000).
    bay.Push("61 06 0A 00 81 22 01 00 34 12 78 56 00 00 00 80");
    ASSERT_TRUE(bay.WaitForExpectations(60s)) << bay.Describe();
    ASSERT_EQ(status.GetPiezoStatus(&record, 1000ms), ResultCode::Success);
    // The unary plus gives the macro a temporary value, so no reference is bound to a field inside
    // the record.
    EXPECT_EQ(+record.outputVoltage, 0x1234);
    EXPECT_EQ(+record.position, 0x5678);
    EXPECT_EQ(+record.statusBits, 0x80000000u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
