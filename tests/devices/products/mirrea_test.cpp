// Behaviour only the compact solenoid controller has. What every product
// shows (identity, published features, member table, settings and status
// items in order, connect bytes) is its row in producttable_test.cpp.
#include "devices/products/mirrea.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devices/featurelookup.h"
#include "devices/qeldevicefactory.h"
#include "support/hardwareinforeply.h"
#include "support/scripteddevicebed.h"
#include "support/scriptedsolenoid.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::shared_ptr<ZORV_DeviceInfo> MirreADeviceInfo() {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    info->deviceType = 25;
    std::snprintf(info->device, sizeof(info->device), "%s", "68000001");
    return info;
}

// A MirreA from the library's factory, connected at 0x50 to a scripted
// solenoid controller on the simulated stream.
class MirreATest : public ::testing::Test {
protected:
    // Scripting, creation and connect happen here, so each test starts on a connected device. The
    // write count is taken last, which keeps the connect's own messages out of Since(). EXPECT is
    // used because gtest's ASSERT macros cannot stand in a constructor.
    MirreATest() : bed(false) {
        Testing::ScriptSolenoid(bed.controller);
        ResultCode result = ResultCode::Fail;
        device = factory.Create(MirreADeviceInfo(), std::byte{0x50}, bed.stream, bed.stream,
                                ZORV_OperatingMode_Default, Testing::SolenoidHardwareInfo(), result);
        EXPECT_EQ(result, ResultCode::Success);
        EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Default), ResultCode::Success);
        connectWrites = bed.journal->Written().size();
    }
    // Releases the device while the bed and the factory are still intact, ahead of member
    // destruction.
    ~MirreATest() override { device.reset(); }

    template <typename Feature>
    Feature& Find() {
        Feature* feature = nullptr;
        EXPECT_EQ(FindFeature<Feature>(*device, feature), ResultCode::Success);
        return *feature;
    }

    // What was written since the connect.
    std::vector<std::string> Since() const {
        // One snapshot supplies both iterators, which have to belong to the same vector.
        const auto written = bed.journal->Written();
        return {written.begin() + static_cast<std::ptrdiff_t>(connectWrites), written.end()};
    }

    Testing::ScriptedDeviceBed bed;
    QelDeviceFactory factory{bed.log, nullptr};
    std::shared_ptr<IQelDevice> device;
    std::size_t connectWrites = 0;
};

TEST_F(MirreATest, PersistingEverythingWritesItsFiveGroupsInOrder) {
    // Group 0 expands here to one message for each group the controller stores. The last two bytes
    // name the group, low byte first: B3 04 is 0x04B3. ElementsAre holds the messages to this
    // order.
    ASSERT_EQ(Find<Features::IPersistParamsDeviceFeature>().PersistParams(0), ResultCode::Success);
    EXPECT_THAT(Since(), ElementsAre("B9 04 04 00 D0 01 01 00 B3 04", "B9 04 04 00 D0 01 01 00 23 05",
                                     "B9 04 04 00 D0 01 01 00 20 05", "B9 04 04 00 D0 01 01 00 C3 04",
                                     "B9 04 04 00 D0 01 01 00 C0 04"));
}

TEST_F(MirreATest, TriggerModesAreDisabledGeneralInputOrGeneralOutputOnly) {
    auto& triggers = Find<Features::ITesselIoTriggerParamsDeviceFeature>();
    struct Case {
        ZORV_TesselIoTriggerMode first;
        ZORV_TesselIoTriggerMode second;
        ResultCode expected;
    };
    // 0, 1 and 10 are accepted in either position; 2 and 11 are refused even when the other
    // trigger's mode is valid, as in {2, 0} and {0, 11}.
    const Case cases[] = {
        {0, 0, ResultCode::Success},  {1, 10, ResultCode::Success},          {10, 1, ResultCode::Success},
        {2, 0, ResultCode::InvalidArgument}, {0, 11, ResultCode::InvalidArgument}, {11, 2, ResultCode::InvalidArgument},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.first) + "/" + std::to_string(each.second));
        const std::size_t before = bed.journal->Written().size();
        ZORV_TesselIoTriggerParams params{};
        params.trigger1Mode = each.first;
        params.trigger2Mode = each.second;
        EXPECT_EQ(triggers.SetTesselIoTriggerParams(params), each.expected);
        // A refused pair must be caught before anything is sent, so it adds no message; an
        // accepted pair adds exactly one for both triggers.
        EXPECT_EQ(bed.journal->Written().size(), before + (each.expected == ResultCode::Success ? 1U : 0U));
    }

    std::string discrete;
    ASSERT_EQ(Find<Features::ISettingsDeviceFeature>().GetSettingDiscreteValues("io1.mode", discrete),
              ResultCode::Success);
    EXPECT_NE(discrete.find("Disabled"), std::string::npos) << discrete;
    EXPECT_NE(discrete.find("General Purpose Input"), std::string::npos) << discrete;
    EXPECT_NE(discrete.find("General Purpose Output"), std::string::npos) << discrete;
    EXPECT_EQ(discrete.find("Triggers"), std::string::npos) << discrete;
    EXPECT_EQ(discrete.find("Active"), std::string::npos) << discrete;
}

TEST_F(MirreATest, ItsSettingsComeInTheOrderOfTheirFourProviders) {
    auto& settings = Find<Features::ISettingsDeviceFeature>();
    std::vector<ZORV_Setting> records(32);
    std::uint16_t copied = 0;
    ASSERT_EQ(settings.GetSettings(0, 32, records.data(), copied), ResultCode::Success);
    std::vector<std::string> roots;
    for (std::uint16_t i = 0; i < copied; ++i) {
        // strnlen stops at the array's end, so a name that fills it without a terminator is still
        // read within bounds.
        const std::string name(records[i].name, strnlen(records[i].name, sizeof(records[i].name)));
        const std::string root = name.substr(0, name.find('.'));
        // Drops only neighbouring repeats. A root that came back after another one would appear
        // twice and fail the comparison, which is how the test sees that the providers' settings
        // are not interleaved.
        if (roots.empty() || roots.back() != root) {
            roots.push_back(root);
        }
    }
    // I/O triggers (io1, io2), panel (joystick, display), cycle, operating
    // mode.
    EXPECT_THAT(roots, ElementsAre("io1", "io2", "joystick", "display", "cycle", "solenoid"));
}

TEST_F(MirreATest, EnablingReadsTheStateBackWithoutSettling) {
    bed.controller.Expect("10 02 01 01 50 01");
    // The request 0x0211 asks about channel 1; the reply 0x0212 carries the state in its fourth
    // byte, 01, which ends up in `state`.
    bed.controller.Expect("11 02 01 00 50 01").Reply("12 02 01 01 01 50");
    // Starts at 0 so that the 1 checked below has to come from the reply.
    ZORV_EnableState state = 0;
    ASSERT_EQ(Find<Features::IChannelEnableStateDeviceFeature>().SetChannelEnableState(1, 500ms),
              ResultCode::Success);
    ASSERT_EQ(Find<Features::IChannelEnableStateDeviceFeature>().GetChannelEnableState(&state, 0ms),
              ResultCode::Success);
    EXPECT_EQ(state, 1);
    // One enable and one read in total: setting the state returns without asking for it, in spite
    // of the 500 ms it is given.
    EXPECT_THAT(Since(), ElementsAre("10 02 01 01 50 01", "11 02 01 00 50 01"));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
