// The compact optical tracking controller end to end through the C
// interface: a scripted controller behind a loopback TCP listener, found by
// discovery, opened with its two piezo axis handles, what works where, an
// axis's loop mode set and read back on its own channel, then closed with
// every thread gone again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "api/zorv_qv_native.h"
#include "support/hexbytes.h"
#include "support/scriptedtracking.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

std::size_t TrackingTestThreads() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

std::size_t TrackingRequestCount(const Testing::ScriptedController& controller, const std::string& hex) {
    std::size_t count = 0;
    for (const Testing::Bytes& request : controller.Requests()) {
        if (Testing::ToHex(request.data(), request.size()) == hex) {
            ++count;
        }
    }
    return count;
}

// The tracking controller at 0x50 behind a loopback listener; it takes the
// identify message without an answer.
struct TrackingLoopbackController {
    TrackingLoopbackController() {
        Testing::ScriptTracking(controller);
        controller.Allow("23 02 00 00 50 01");
    }

    Testing::LoopbackLink link;
    Testing::ScriptedController controller{link, 0x50};
};

TEST(TrackingControllerThroughTheCInterfaceTest, OpensTwoAxesAndKeepsTrackingOnTheMainUnitAndTheLoopOnTheAxes) {
    const std::size_t threadsBefore = TrackingTestThreads();
    {
        TrackingLoopbackController scripted;
        Testing::ScriptedController& controller = scripted.controller;
        Testing::StartedLibrary library(scripted.link.Endpoint());
        ASSERT_TRUE(library.IsStarted());
        std::uint16_t count = 0;
        ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
        ASSERT_EQ(count, 1u);
        ZORV_DeviceInfo record{};
        std::uint16_t copied = 0;
        ASSERT_EQ(ZORV_GetDeviceListItems(0, 1, &record, &copied), ZORV_ResultCode_Success);
        EXPECT_EQ(std::uint32_t{record.deviceType}, 27u);
        EXPECT_STREQ(record.description, "Tessel Orbisense");

        std::uint32_t device = 0;
        ASSERT_EQ(ZORV_Open("57000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
        EXPECT_THAT(controller.Unexpected(), ::testing::IsEmpty()) << controller.Describe();

        std::uint32_t untouched = 77;
        EXPECT_EQ(ZORV_GetChannel(device, 0, &untouched), ZORV_ResultCode_InvalidArgument);
        EXPECT_EQ(ZORV_GetChannel(device, 3, &untouched), ZORV_ResultCode_InvalidArgument);
        EXPECT_EQ(untouched, 77u);
        std::vector<std::uint32_t> axes(2);
        for (std::uint8_t number = 1; number <= 2; ++number) {
            ASSERT_EQ(ZORV_GetChannel(device, number, &axes[number - 1u]), ZORV_ResultCode_Success);
            EXPECT_NE(axes[number - 1u], device);
        }

        // The unit's items are the 23 tracking items; an axis has none.
        std::uint16_t items = 0;
        EXPECT_EQ(ZORV_GetStatusItemCount(device, &items), ZORV_ResultCode_Success);
        EXPECT_EQ(items, 23u);
        EXPECT_EQ(ZORV_GetStatusItemCount(axes[0], &items), ZORV_ResultCode_FunctionNotSupported);

        // Hardware information and identify on the main unit only; the loop
        // mode on the axes only.
        ZORV_HardwareInfo info{};
        EXPECT_EQ(ZORV_GetHardwareInfo(device, &info, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_GetHardwareInfo(axes[0], &info, 2000), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_Identify(device), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_Identify(axes[1]), ZORV_ResultCode_FunctionNotSupported);
        ZORV_PZ_PositionControlMode mode = 0;
        EXPECT_EQ(ZORV_PZ_GetPositionControlMode(device, &mode, 0), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_SetStatusMode(axes[0], ZORV_OperatingMode_ManualStatusPolling),
                  ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_RequestStatus(axes[0], 100), ZORV_ResultCode_FunctionNotSupported);

        // The smooth modes are refused before anything is sent.
        const std::size_t before = controller.Requests().size();
        EXPECT_EQ(ZORV_PZ_SetPositionControlMode(axes[0], 3, 500), ZORV_ResultCode_DeviceNotSupported);
        EXPECT_EQ(ZORV_PZ_SetPositionControlMode(axes[0], 4, 500), ZORV_ResultCode_DeviceNotSupported);
        EXPECT_EQ(controller.Requests().size(), before);

        // Closed loop on the first axis: sent on channel 1 and read back at
        // once; the reply of channel 1 reaches the first axis only.
        controller.Expect("40 06 01 02 50 01");
        controller.Expect("41 06 01 00 50 01").Reply(Testing::TrackingHeaderReply(0x0642, 1, 2, 0x50));
        EXPECT_EQ(ZORV_PZ_SetPositionControlMode(axes[0], 2, 500), ZORV_ResultCode_Success);
        EXPECT_TRUE(controller.AllExpectationsMet()) << controller.Describe();
        EXPECT_EQ(ZORV_PZ_GetPositionControlMode(axes[0], &mode, 0), ZORV_ResultCode_Success);
        EXPECT_EQ(mode, 2u);
        EXPECT_EQ(ZORV_PZ_GetPositionControlMode(axes[1], &mode, 0), ZORV_ResultCode_Success);
        EXPECT_EQ(mode, 1u) << "the second axis keeps what it loaded";
        EXPECT_EQ(TrackingRequestCount(controller, "41 06 02 00 50 01"), 1u) << "only on opening";

        // Loading an axis reads its loop parameters, then its mode.
        const std::size_t loadFrom = controller.Requests().size();
        EXPECT_EQ(ZORV_LoadParams(axes[1]), ZORV_ResultCode_Success);
        const std::vector<Testing::Bytes> requests = controller.Requests();
        std::vector<std::string> loaded;
        for (std::size_t index = loadFrom; index < requests.size(); ++index) {
            loaded.push_back(Testing::ToHex(requests[index].data(), requests[index].size()));
        }
        EXPECT_THAT(loaded, ::testing::ElementsAre("56 06 02 00 50 01", "41 06 02 00 50 01"));

        EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_LoadParams(axes[0]), ZORV_ResultCode_InvalidHandle) << "the axes close with the device";
    }
    EXPECT_EQ(TrackingTestThreads(), threadsBefore);
}

}  // namespace
}  // namespace Corvelin::MotionControl
