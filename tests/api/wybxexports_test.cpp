// The universal motor controller, which has no simulated twin, through the
// C interface: scripted controllers behind a loopback TCP listener, its main
// unit at the motherboard address and two brushless channels at the first
// two bays', all found by discovery.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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

// Runs discovery, opening, homing, moving, status reads and closing through the C interface
// against three scripted controllers that share one loopback link. The fixture's constructor
// scripts each controller's answers before the test body starts the library on the link's
// endpoint, so discovery finds them ready. The test then opens the units by the serial numbers
// discovery listed, drives the first channel, and checks what the main unit supports and refuses.
// After the handles are closed, it checks that the main unit and the first channel received no
// frame outside their scripts.
class WybXExportsTest : public ::testing::Test {
protected:
    WybXExportsTest() {
        // The 2 matches the two channels scripted below.
        Testing::ScriptWybXMainUnit(mainUnit, Testing::WybXMainUnitFields("WYBB", 2));
        const Testing::Bytes stage = Testing::StageAxisRecord("VARNEA", ZORV_StageAxisId_Single, 20000, 1000000);
        // The serial number given here is the one the test later expects in the device list and
        // passes to ZORV_Open, so the two must change together.
        Testing::ScriptWybXBrushlessChannel(first, Testing::WybXBrushlessChannelTable(stage, 126000001));
        Testing::ScriptWybXBrushlessChannel(second, Testing::WybXBrushlessChannelTable(stage, 126000002));
        // Home, and a relative move of 1000 counts, each completed at once
        // with the channel's 16-byte status record.
        first.Allow("43 04 01 00 21 01").Reply("44 04 01 00 01 21");
        // The distance is little-endian: E8 03 00 00 is 0x000003E8, or 1000. The length 06 00
        // counts the six bytes after the header, and the address 21 becomes A1 (0x21 with 0x80
        // set) because data follows. The reply's length, 12 00, is 18: two channel bytes, then the
        // 16-byte record, whose position is again 1000. Changing the distance means changing both
        // frames and the position the test expects.
        first.Allow("48 04 06 00 A1 01 01 00 E8 03 00 00")
            .Reply("64 04 12 00 81 21 01 00 E8 03 00 00 E8 03 00 00 00 00 00 00 00 00 00 00");
    }

    // Declared before the controllers, which are built on it, so that it is constructed first and
    // destroyed last.
    Testing::LoopbackLink link;
    Testing::ScriptedController mainUnit{link, 0x11};
    Testing::ScriptedController first{link, 0x21};
    Testing::ScriptedController second{link, 0x22};
};

TEST_F(WybXExportsTest, TheMainUnitAndBothChannelsOpenAChannelHomesAndMovesAndTheMainUnitAnswers) {
    // A local of the test, so it is destroyed before the fixture's link and controllers are.
    Testing::StartedLibrary library(link.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    // Asserted rather than expected, since the record buffer and the request below are both sized
    // for exactly three.
    ASSERT_EQ(count, 3u);
    std::vector<ZORV_DeviceInfo> records(3);
    std::uint16_t copied = 0;
    ASSERT_EQ(ZORV_GetDeviceListItems(0, 3, records.data(), &copied), ZORV_ResultCode_Success);
    ASSERT_EQ(copied, 3u);
    std::vector<std::string> found;
    for (const ZORV_DeviceInfo& record : records) {
        found.push_back(std::string(record.device) + " " + std::to_string(std::uint32_t{record.deviceType}) + " " +
                        record.description);
    }
    // Compared without regard to order, so the test does not depend on which unit is listed first.
    EXPECT_THAT(found, ::testing::UnorderedElementsAre("121000001 20 Universal Motor Controller",
                                                       "126000001 21 Benchtop Brushless Controller Channel",
                                                       "126000002 21 Benchtop Brushless Controller Channel"));

    std::uint32_t unit = 0;
    std::uint32_t channel1 = 0;
    std::uint32_t channel2 = 0;
    ASSERT_EQ(ZORV_Open("121000001", "", ZORV_OperatingMode_Default, &unit), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Open("126000001", "", ZORV_OperatingMode_Default, &channel1), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Open("126000002", "", ZORV_OperatingMode_Default, &channel2), ZORV_ResultCode_Success);

    EXPECT_EQ(ZORV_Home(channel1, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Move(channel1, ZORV_MoveMode_Relative, 1000, 2000), ZORV_ResultCode_Success);
    ZORV_WybornStatus status{};
    ASSERT_EQ(ZORV_GetWybornStatus(channel1, &status, 0), ZORV_ResultCode_Success);
    // EXPECT_EQ takes its arguments by reference; the copy gives it an ordinary aligned integer
    // whatever the record's layout.
    const std::int32_t position = status.position;
    EXPECT_EQ(position, 1000) << "the move's completion carries the record";
    ZORV_UniversalStatus universal{};
    // A brushless channel answers the status call above but refuses this one, so the two are not
    // interchangeable.
    EXPECT_EQ(ZORV_GetUniversalStatus(channel1, &universal, 0), ZORV_ResultCode_FunctionNotSupported);

    ZORV_RackBayOccupiedState occupied = 0;
    EXPECT_EQ(ZORV_GetRackBayOccupiedState(unit, 1, &occupied, 0), ZORV_ResultCode_Success);
    EXPECT_EQ(occupied, ZORV_RackBayOccupiedState_Occupied);
    // Starts with every bit set, so the 0 expected below can only come from the call writing it.
    std::uint16_t states = 0xFFFF;
    EXPECT_EQ(ZORV_GetAuxIoSoftwareStates(unit, &states, 0), ZORV_ResultCode_Success);
    EXPECT_EQ(states, 0u);
    ZORV_AuxIoPortMode mode = 0;
    // The port's mode can be neither read nor set here, although the software states above can be
    // read.
    EXPECT_EQ(ZORV_GetAuxIoPortMode(unit, ZORV_AuxIoPortNumber_Port1, &mode, 0), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_SetAuxIoPortMode(unit, ZORV_AuxIoPortNumber_Port1, ZORV_AuxIoPortMode_SoftwareControlled),
              ZORV_ResultCode_FunctionNotSupported);
    // What the main unit does not have.
    EXPECT_EQ(ZORV_Identify(unit), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_PersistParams(unit, 0), ZORV_ResultCode_FunctionNotSupported);

    EXPECT_EQ(ZORV_Close(channel2), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(channel1), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(unit), ZORV_ResultCode_Success);
    // Checked after the closes, so a frame sent while closing counts too; Describe adds the
    // controller's own account to a failure.
    EXPECT_THAT(first.Unexpected(), ::testing::IsEmpty()) << first.Describe();
    EXPECT_THAT(mainUnit.Unexpected(), ::testing::IsEmpty()) << mainUnit.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl
