// The universal motor controller's stepper channel through the C interface:
// a scripted main unit and stepper channel behind a loopback TCP listener,
// found by discovery; its stage chosen by the connected-product manager.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zorv_qv_native.h"
#include "support/hexbytes.h"
#include "support/scriptedproduct.h"
#include "support/scriptedwybx.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

class WybXStepperExportsTest : public ::testing::Test {
protected:
    WybXStepperExportsTest() {
        Testing::ScriptWybXMainUnit(mainUnit, Testing::WybXMainUnitFields("WYBB", 1));
        // VELMOH, which identifies itself.
        Testing::ScriptWybXStepperChannel(
            stepper, Testing::WybXStepperChannelTable(Testing::WybXStepperStageAxisRecord(177), 127000001));
        // The controller takes the actuator type and keeps its stage.
        stepper.Allow("FE 04 BB 00 21 01");
        // Home, and a relative move of 1000 counts, each completed at once
        // with the channel's 16-byte status record.
        stepper.Allow("43 04 01 00 21 01").Reply("44 04 01 00 01 21");
        stepper.Allow("48 04 06 00 A1 01 01 00 E8 03 00 00")
            .Reply("64 04 12 00 81 21 01 00 E8 03 00 00 E8 03 00 00 00 00 00 00 00 00 00 00");
    }

    static std::string Held(std::uint32_t handle) {
        char name[80] = {};
        EXPECT_EQ(ZORV_GetConnectedProduct(handle, name, sizeof(name)), ZORV_ResultCode_Success);
        return name;
    }

    Testing::LoopbackLink link;
    Testing::ScriptedController mainUnit{link, 0x11};
    Testing::ScriptedController stepper{link, 0x21};
};

TEST_F(WybXStepperExportsTest, TheChannelOpensHoldingItsStageOffersItsVariantsHomesAndMoves) {
    Testing::StartedLibrary library(link.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    ASSERT_EQ(count, 2u);
    std::vector<ZORV_DeviceInfo> records(2);
    std::uint16_t copied = 0;
    ASSERT_EQ(ZORV_GetDeviceListItems(0, 2, records.data(), &copied), ZORV_ResultCode_Success);
    ASSERT_EQ(copied, 2u);
    std::vector<std::string> found;
    for (const ZORV_DeviceInfo& record : records) {
        found.push_back(std::string(record.device) + " " + std::to_string(std::uint32_t{record.deviceType}) + " " +
                        record.description);
    }
    EXPECT_THAT(found, ::testing::UnorderedElementsAre("121000001 20 Universal Motor Controller",
                                                       "127000001 22 Benchtop Stepper Controller Channel"));

    std::uint32_t unit = 0;
    std::uint32_t channel = 0;
    ASSERT_EQ(ZORV_Open("121000001", "", ZORV_OperatingMode_Default, &unit), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Open("127000001", "", ZORV_OperatingMode_Default, &channel), ZORV_ResultCode_Success);

    EXPECT_EQ(Held(channel), "VELMOH");
    char names[200] = {};
    std::uint32_t length = 0;
    ASSERT_EQ(ZORV_GetConnectedProductsSupported(channel, names, sizeof(names), &length), ZORV_ResultCode_Success);
    EXPECT_STREQ(names, "VELMOH,OSTVIC,OSTVIND,OSTVIND/M,OSTVIC/M");
    EXPECT_EQ(ZORV_SetConnectedProduct(channel, "VELMOB"), ZORV_ResultCode_ConnectedProductNotSupported);
    ZORV_ConnectedProductInfo info{};
    std::strcpy(info.name, "OSTVIC");
    EXPECT_EQ(ZORV_SetConnectedProductInfo(channel, &info), ZORV_ResultCode_InvalidArgument);
    // Told, reloaded, and read back: the controller still reports VELMOH.
    EXPECT_EQ(ZORV_SetConnectedProduct(channel, "OSTVIC"), ZORV_ResultCode_Success);
    EXPECT_EQ(Held(channel), "VELMOH");

    // No calibration file under the temporary HOME: opened all the same.
    ZORV_CalibrationState state = 0;
    EXPECT_EQ(ZORV_GetCalibrationState(channel, &state), ZORV_ResultCode_Success);
    EXPECT_EQ(state, ZORV_CalibrationState_NoFile);

    EXPECT_EQ(ZORV_Home(channel, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Move(channel, ZORV_MoveMode_Relative, 1000, 2000), ZORV_ResultCode_Success);
    ZORV_WybornStatus status{};
    ASSERT_EQ(ZORV_GetWybornStatus(channel, &status, 0), ZORV_ResultCode_Success);
    const std::int32_t position = status.position;
    EXPECT_EQ(position, 1000);

    EXPECT_EQ(ZORV_Close(channel), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(unit), ZORV_ResultCode_Success);
    EXPECT_THAT(stepper.Unexpected(), ::testing::IsEmpty()) << stepper.Describe();
    EXPECT_THAT(mainUnit.Unexpected(), ::testing::IsEmpty()) << mainUnit.Describe();
}

// The calibration file is the channel's serial number in decimal, with
// ".dat", in the user's calibration folder; opening applies it.
TEST_F(WybXStepperExportsTest, OpeningAppliesTheCalibrationFileNamedAfterTheSerialNumber) {
    Testing::StartedLibrary library(link.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    const std::filesystem::path folder = library.home.Path() / "Corvelin" / "QV" / "Calibration";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "127000001.dat") << "0,0\n100000,100100\n";
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    std::uint32_t channel = 0;
    ASSERT_EQ(ZORV_Open("127000001", "", ZORV_OperatingMode_Default, &channel), ZORV_ResultCode_Success);
    ZORV_CalibrationState state = 0;
    EXPECT_EQ(ZORV_GetCalibrationState(channel, &state), ZORV_ResultCode_Success);
    EXPECT_EQ(state, ZORV_CalibrationState_Active);
    EXPECT_EQ(ZORV_Close(channel), ZORV_ResultCode_Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl
