// The benchtop brushless rack, which has no simulated twin, through the C
// interface: a scripted motherboard and two bays behind a loopback TCP
// listener, found by discovery (the main unit at 0x11, the bays it reports
// at 0x21 and 0x22) and opened as the main unit and as a bay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "zorv_qv_native.h"
#include "support/hexbytes.h"
#include "support/scriptedbrushlessrack.h"
#include "support/scriptedproduct.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;

// The requests `controller` received from the `before`th on, as text.
std::vector<std::string> BrushlessRackRequestsSince(const Testing::ScriptedController& controller,
                                                   std::size_t before) {
    std::vector<std::string> texts;
    const std::vector<Testing::Bytes> requests = controller.Requests();
    for (std::size_t i = before; i < requests.size(); ++i) {
        texts.push_back(Testing::ToHex(requests[i].data(), requests[i].size()));
    }
    return texts;
}

class BrushlessRackExportsTest : public ::testing::Test {
protected:
    BrushlessRackExportsTest() {
        Testing::ScriptBrushlessRack(rack, Testing::BrushlessRackFields("WENDRC", 2));
        Testing::ScriptProduct(bayOne, Testing::BrushlessRackBayTable(1));
        Testing::ScriptProduct(bayTwo, Testing::BrushlessRackBayTable(2));
    }

    Testing::LoopbackLink link;
    Testing::ScriptedController rack{link, 0x11};
    Testing::ScriptedController bayOne{link, 0x21};
    Testing::ScriptedController bayTwo{link, 0x22};
};

TEST_F(BrushlessRackExportsTest, TheMainUnitAndABayOpenByTheirNamesAndAnswerTheirOwnCalls) {
    Testing::StartedLibrary library(link.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    ASSERT_EQ(count, 3u) << "the main unit and its two bays";
    // The discovery probe's goodbye, on its own connection, may reach the
    // rack after the opens began: taken before the counts below.
    ASSERT_TRUE(rack.WaitForRequest("02 00 00 00 11 01", 60s));

    std::uint32_t unit = 0;
    std::uint32_t bay = 0;
    ASSERT_EQ(ZORV_Open("103000001", "", ZORV_OperatingMode_Default, &unit), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Open("103000001-2", "", ZORV_OperatingMode_Default, &bay), ZORV_ResultCode_Success);

    // The bay's own parameters; position-loop scenario 0 does not exist.
    ZORV_LcdMoveParams knob{};
    EXPECT_EQ(ZORV_GetLcdMoveParams(bay, &knob, 1000), ZORV_ResultCode_Success);
    ZORV_MotorOutputParams output{};
    EXPECT_EQ(ZORV_GetMotorOutputParams(bay, &output, 1000), ZORV_ResultCode_Success);
    ZORV_PositionLoopParams loop{};
    EXPECT_EQ(ZORV_GetPositionLoopParams(bay, 1, &loop, -1), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_GetPositionLoopParams(bay, 0, &loop, 1000), ZORV_ResultCode_InvalidArgument);

    // The rack's features on the main unit only.
    ZORV_LcdDisplayParams display{};
    EXPECT_EQ(ZORV_GetLcdDisplayParams(unit, &display, 1000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_GetLcdDisplayParams(bay, &display, 1000), ZORV_ResultCode_FunctionNotSupported);
    ZORV_RackBayOccupiedState state = 0;
    EXPECT_EQ(ZORV_GetRackBayOccupiedState(unit, 1, &state, 1000), ZORV_ResultCode_Success);
    EXPECT_EQ(state, ZORV_RackBayOccupiedState_Occupied);
    EXPECT_EQ(ZORV_GetRackBayOccupiedState(bay, 1, &state, 1000), ZORV_ResultCode_FunctionNotSupported);

    // Bay 2 identifies through the motherboard, asked by itself or by the
    // main unit.
    std::size_t before = rack.Requests().size();
    EXPECT_EQ(ZORV_Identify(bay), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_RackIdentify(unit, 2), ZORV_ResultCode_Success);
    // Nothing answers these: wait for their arrival.
    EXPECT_TRUE(rack.WaitForRequests(before + 2, 60s));
    EXPECT_THAT(BrushlessRackRequestsSince(rack, before), ElementsAre("23 02 02 00 11 01", "23 02 02 00 11 01"));

    // Read-only limit switches; one save message for group 0.
    ZORV_LimitSwitchParams limits{};
    EXPECT_EQ(ZORV_SetLimitSwitchParams(bay, &limits), ZORV_ResultCode_FunctionNotSupported);
    before = bayTwo.Requests().size();
    EXPECT_EQ(ZORV_PersistParams(bay, 0), ZORV_ResultCode_Success);
    EXPECT_TRUE(bayTwo.WaitForRequests(before + 1, 60s));
    EXPECT_THAT(BrushlessRackRequestsSince(bayTwo, before), Contains("B9 04 04 00 A2 01 01 00 00 00"));

    EXPECT_EQ(ZORV_Close(bay), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(unit), ZORV_ResultCode_Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl
