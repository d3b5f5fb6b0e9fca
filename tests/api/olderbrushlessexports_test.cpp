// The older compact brushless controller, which has no simulated twin,
// through the C interface: a scripted controller behind a loopback TCP
// listener, found by discovery at the single-unit address and driven at the
// first bay's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zorv_qv_native.h"
#include "support/hexbytes.h"
#include "support/scriptedproduct.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

class OlderBrushlessExportsTest : public ::testing::Test {
protected:
    OlderBrushlessExportsTest() {
        Testing::AnswerTheProbe(probe, table.hardware);
        Testing::ScriptProduct(bay, table);
        // Enable, then the state read back after the settle delay.
        bay.Allow("10 02 01 01 21 01");
        bay.Allow("11 02 01 00 21 01").Reply("12 02 01 01 01 21");
    }

    const Testing::ScriptedProductTable table = Testing::RindeATable();
    Testing::LoopbackLink link;
    Testing::ScriptedController probe{link, 0x50};
    Testing::ScriptedController bay{link, 0x21};
};

TEST_F(OlderBrushlessExportsTest, OpensAtTheBayAddressSettlesItsEnableStateAndClosesWithoutGoodbye) {
    Testing::StartedLibrary library(link.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    ASSERT_EQ(count, 1u);
    ZORV_DeviceInfo record{};
    std::uint16_t copied = 0;
    ASSERT_EQ(ZORV_GetDeviceListItems(0, 1, &record, &copied), ZORV_ResultCode_Success);
    ASSERT_EQ(copied, 1u);
    EXPECT_EQ(std::uint32_t{record.deviceType}, 12u);
    EXPECT_STREQ(record.description, "Plinth Brushless Controller");

    // The discovery probe's own goodbye, on its own connection, may reach the
    // bay after the open began: counted from once it came.
    ASSERT_TRUE(bay.WaitForRequest("02 00 00 00 21 01", 1min));
    const std::size_t beforeOpen = bay.Requests().size();
    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open("67000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZORV_SetEnableState(device, 1, 10000), ZORV_ResultCode_Success);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);

    ZORV_CurrentLoopParams loop{};
    EXPECT_EQ(ZORV_GetCurrentLoopParams(device, 0, &loop, 500), ZORV_ResultCode_InvalidArgument);
    EXPECT_EQ(ZORV_GetCurrentLoopParams(device, 1, &loop, 10000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_GetCurrentLoopParams(device, 2, &loop, 10000), ZORV_ResultCode_Success);

    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    const std::vector<Testing::Bytes> requests = bay.Requests();
    ASSERT_GT(requests.size(), beforeOpen);
    for (std::size_t i = beforeOpen; i < requests.size(); ++i) {
        const Testing::Bytes& request = requests[i];
        EXPECT_NE(Testing::ToHex(request.data(), request.size()), "02 00 00 00 21 01") << "no disconnect";
        EXPECT_NE(Testing::ToHex(request.data(), 2), "6C 04") << "no end-of-move switch";
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl
