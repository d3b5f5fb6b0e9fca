// Behaviour only the benchtop piezo rack's main unit has: its bay count,
// read once from the hardware record it is built with, and the loads and
// rack messages that follow from it. What every product shows is its row in
// producttable_test.cpp.
#include "devices/products/yarrix.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/featurelookup.h"
#include "devices/features/drive/irackbayoccupiedstatedevicefeature.h"
#include "devices/features/framework/irackidentifydevicefeature.h"
#include "devices/features/io/idigitaloutputsdevicefeature.h"
#include "devices/qeldevicefactory.h"
#include "support/scriptedbenchtoppiezo.h"
#include "support/scripteddevicebed.h"
#include "support/scriptedproduct.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using ::testing::ElementsAreArray;

std::shared_ptr<ZORV_DeviceInfo> RackDeviceInfo() {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    info->deviceType = 3;
    std::snprintf(info->device, sizeof(info->device), "%s", "71000001");
    return info;
}

// A rack from the library's factory at 0x11, with or without a hardware
// record of `channels`, connected to a scripted rack on the simulated
// stream.
class YarriXRack {
public:
    explicit YarriXRack(std::optional<std::uint16_t> channels) : bed_(false) {
        Testing::ScriptYarriXRack(rack_, channels.value_or(3));
        ResultCode result = ResultCode::Fail;
        device_ = factory_.Create(
            RackDeviceInfo(), std::byte{0x11}, bed_.stream, bed_.stream, ZORV_OperatingMode_Default,
            channels ? Testing::HardwareInfoRecord(Testing::YarriXRackFields(*channels)) : nullptr, result);
        EXPECT_EQ(result, ResultCode::Success);
        EXPECT_EQ(device_->SetOperatingModes(ZORV_OperatingMode_Default), ResultCode::Success);
    }
    ~YarriXRack() { device_.reset(); }

    YarriXRack(const YarriXRack&) = delete;
    YarriXRack& operator=(const YarriXRack&) = delete;

    std::vector<std::string> Written() const { return bed_.journal->Written(); }

    template <typename Feature>
    Feature& Find() {
        Feature* feature = nullptr;
        EXPECT_EQ(FindFeature<Feature>(*device_, feature), ResultCode::Success);
        return *feature;
    }

private:
    Testing::ScriptedDeviceBed bed_;
    Testing::ScriptedController rack_{bed_.stream, 0x11};
    QelDeviceFactory factory_{bed_.log, nullptr};
    std::shared_ptr<IQelDevice> device_;
};

struct YarriXBayCountCase {
    const char* name;
    std::optional<std::uint16_t> channels;
    std::vector<std::string> connect;
};

class YarriXBayCountTest : public ::testing::TestWithParam<YarriXBayCountCase> {};

TEST_P(YarriXBayCountTest, LoadingAsksEachBayTheRecordCounts) {
    YarriXRack rack(GetParam().channels);
    EXPECT_THAT(rack.Written(), ElementsAreArray(GetParam().connect));
}

INSTANTIATE_TEST_SUITE_P(
    Records, YarriXBayCountTest,
    ::testing::Values(
        YarriXBayCountCase{"ThreeChannels", 3,
                           {"05 00 00 00 11 01", "60 00 00 00 11 01", "60 00 01 00 11 01", "60 00 02 00 11 01"}},
        // The low 8 bits of the count.
        YarriXBayCountCase{"HighByteSet", 0x0103,
                           {"05 00 00 00 11 01", "60 00 00 00 11 01", "60 00 01 00 11 01", "60 00 02 00 11 01"}},
        // Without a record the rack has no bays and loads nothing.
        YarriXBayCountCase{"NoRecord", std::nullopt, {"05 00 00 00 11 01"}}),
    [](const ::testing::TestParamInfo<YarriXBayCountCase>& each) { return std::string(each.param.name); });

TEST(YarriXRackTest, NamesABayToIdentifyAndSpeaksTheRacksDigitalOutputMessages) {
    YarriXRack rack(3);
    const std::size_t connected = rack.Written().size();
    ASSERT_EQ(rack.Find<Features::IRackIdentifyDeviceFeature>().RackIdentify(std::byte{2}), ResultCode::Success);
    EXPECT_EQ(rack.Written().at(connected), "23 02 02 00 11 01");
    EXPECT_EQ(rack.Find<Features::IDigitalOutputsDeviceFeature>().GetDigitalOutputs(nullptr, std::chrono::milliseconds(0)),
              ResultCode::Success);
    EXPECT_EQ(rack.Written().at(connected + 1).substr(0, 5), "29 02");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
