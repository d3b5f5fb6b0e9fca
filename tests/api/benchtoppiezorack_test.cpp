// The benchtop piezo rack through the C interface: a scripted rack at the
// motherboard address 0x11 and its three bays at 0x21 to 0x23 behind one
// loopback TCP listener, found by discovery and opened with ZORV_Open. The
// rack's handle reaches only what concerns the rack as a whole; the piezo
// channel is on each bay's handle.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zorv_qv_native.h"
#include "support/hexbytes.h"
#include "support/scriptedbenchtoppiezo.h"
#include "support/scriptedcontroller.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::Hex;

class BenchtopPiezoRackTest : public ::testing::Test {
protected:
    BenchtopPiezoRackTest() {
        Testing::ScriptYarriXRack(rack_, 3);
        Testing::ScriptProduct(bay1_, Testing::YarriXBayTable(91000001));
        Testing::ScriptProduct(bay2_, Testing::YarriXBayTable(91000002));
        Testing::ScriptProduct(bay3_, Testing::YarriXBayTable(91000003));
        // Output voltage -1200 and its read-back.
        bay2_.Allow("43 06 04 00 A2 01 01 00 50 FB");
    }

    Testing::LoopbackLink link_;
    Testing::ScriptedController rack_{link_, 0x11};
    Testing::ScriptedController bay1_{link_, 0x21};
    Testing::ScriptedController bay2_{link_, 0x22};
    Testing::ScriptedController bay3_{link_, 0x23};
};

TEST_F(BenchtopPiezoRackTest, TheBayDrivesItsOutputAndIdentifiesThroughTheRack) {
    Testing::StartedLibrary library(link_.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    ASSERT_EQ(count, 4u);

    std::uint32_t rack = 0;
    ASSERT_EQ(ZORV_Open("71000001", "", ZORV_OperatingMode_Default, &rack), ZORV_ResultCode_Success);
    std::uint32_t bay = 0;
    ASSERT_EQ(ZORV_Open("91000002", "", ZORV_OperatingMode_Default, &bay), ZORV_ResultCode_Success);

    // The second bay, by its address.
    ZORV_DeviceDetail detail{};
    ASSERT_EQ(ZORV_GetDeviceDetail(bay, "logicalChannel", &detail), ZORV_ResultCode_Success);
    const std::int64_t channel = detail.value.integerValue;
    EXPECT_EQ(channel, 2);

    // The channel is the bay's.
    std::int16_t voltage = 0;
    EXPECT_EQ(ZORV_PZ_GetOutputVoltage(rack, &voltage, 0), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_PZ_SetOutputVoltage(bay, -1200), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_PZ_GetOutputVoltage(bay, &voltage, 0), ZORV_ResultCode_Success);
    EXPECT_EQ(voltage, -1200);
    // Its status is pushed, never asked for; it has no waveform read-back.
    EXPECT_EQ(ZORV_RequestStatus(bay, 1000), ZORV_ResultCode_FunctionNotSupported);
    ZORV_PZ_OutputWaveformParams waveform{};
    EXPECT_EQ(ZORV_PZ_GetOutputWaveformParams(bay, &waveform, 0), ZORV_ResultCode_FunctionNotSupported);

    // Identified through the rack's motherboard, by either handle.
    rack_.Expect("23 02 02 00 11 01");
    rack_.Expect("23 02 02 00 11 01");
    EXPECT_EQ(ZORV_Identify(bay), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_RackIdentify(rack, 2), ZORV_ResultCode_Success);
    ASSERT_TRUE(rack_.WaitForExpectations(60s)) << rack_.Describe();
    EXPECT_EQ(ZORV_Identify(rack), ZORV_ResultCode_FunctionNotSupported);

    // The rack keeps no status and no settings.
    std::uint16_t items = 0;
    EXPECT_EQ(ZORV_GetStatusItemCount(rack, &items), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_GetStatusItemCount(bay, &items), ZORV_ResultCode_Success);
    EXPECT_EQ(items, 17u);
    std::uint16_t settings = 7;
    EXPECT_EQ(ZORV_GetSettingCount(rack, &settings), ZORV_ResultCode_Success);
    EXPECT_EQ(settings, 0u);
    ZORV_Value value{};
    EXPECT_EQ(ZORV_SetSetting(rack, "outputVoltage.voltageRange", &value), ZORV_ResultCode_InvalidArgument);

    EXPECT_EQ(ZORV_Close(bay), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(rack), ZORV_ResultCode_Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl
