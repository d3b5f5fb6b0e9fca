// The four-channel compact inertial motor controller end to end through the
// C interface: a scripted controller behind a loopback TCP listener, found
// by discovery, opened with its four axis handles, an axis moved, a status
// message of four blocks pushed, then closed with every thread gone again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/hexbytes.h"
#include "support/scriptedinertial.h"
#include "support/startedlibrary.h"
#include "support/threadcensus.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;

// How many requests the controller took that read `hex`.
std::size_t InertialRequestCount(const Testing::ScriptedController& controller, const std::string& hex) {
    std::size_t count = 0;
    for (const Testing::Bytes& request : controller.Requests()) {
        if (Testing::ToHex(request.data(), request.size()) == hex) {
            ++count;
        }
    }
    return count;
}

// Waits (bounded) until the controller took `hex` `count` times.
bool InertialRequestSeen(const Testing::ScriptedController& controller, const std::string& hex,
                         std::size_t count = 1) {
    return controller.WaitForRequest(hex, 60s, count);
}

std::int64_t InertialPositionOf(std::uint32_t handle) {
    ZORV_StatusItem item{};
    EXPECT_EQ(ZORV_GetStatusItem(handle, ZORV_StatusItemId_Position, &item), ZORV_ResultCode_Success);
    const std::int64_t value = item.value.integerValue;
    return value;
}

// The four-channel controller at 0x50 behind a loopback listener.
struct InertialLoopbackController {
    InertialLoopbackController() {
        Testing::ScriptInertial(controller, Testing::OttreBFields());
        // Absolute moves and PID sets on any channel, taken without an answer.
        controller.Allow("D4 08 06 00 D0 01 ?? 00 ?? ?? ?? ??");
        controller.Allow("C0 08 16 00 D0 01 36 00 ?? 00 ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ??");
        controller.Allow("C0 08 04 00 D0 01 2B 00 ?? 00");
    }

    Testing::LoopbackLink link;
    Testing::ScriptedController controller{link, 0x50};
};

TEST(InertialControllersThroughTheCInterfaceTest, OpensFourAxesMovesOneAndSortsAPushedStatusByChannel) {
    const Testing::ThreadCensus threads;
    {
        InertialLoopbackController scripted;
        Testing::ScriptedController& controller = scripted.controller;
        Testing::StartedLibrary library(scripted.link.Endpoint());
        ASSERT_TRUE(library.IsStarted());
        std::uint16_t count = 0;
        ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
        ASSERT_EQ(count, 1u);
        ZORV_DeviceInfo record{};
        std::uint16_t copied = 0;
        ASSERT_EQ(ZORV_GetDeviceListItems(0, 1, &record, &copied), ZORV_ResultCode_Success);
        ASSERT_EQ(copied, 1u);
        EXPECT_EQ(std::uint32_t{record.deviceType}, 26u);
        EXPECT_STREQ(record.description, "Four Channel Tessel Piezo Inertia Motor Controller");
        // The discovery probe's goodbye, on its own connection, may come
        // after the open began: taken before the counts below.
        ASSERT_TRUE(InertialRequestSeen(controller, "02 00 00 00 50 01"));

        std::uint32_t device = 0;
        ASSERT_EQ(ZORV_Open("97000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);

        // Four distinct axis handles, numbered by their channel bits.
        std::uint32_t untouched = 77;
        EXPECT_EQ(ZORV_GetChannel(device, 0, &untouched), ZORV_ResultCode_InvalidArgument);
        EXPECT_EQ(ZORV_GetChannel(device, 5, &untouched), ZORV_ResultCode_InvalidArgument);
        EXPECT_EQ(untouched, 77u);
        std::vector<std::uint32_t> axes(4);
        const std::vector<std::string> bits{"01", "02", "04", "08"};
        for (std::uint8_t number = 1; number <= 4; ++number) {
            SCOPED_TRACE(number);
            std::uint32_t& axis = axes[number - 1u];
            ASSERT_EQ(ZORV_GetChannel(device, number, &axis), ZORV_ResultCode_Success);
            EXPECT_NE(axis, device);
            ZORV_DeviceDetail detail{};
            ASSERT_EQ(ZORV_GetDeviceDetail(axis, "logicalChannel", &detail), ZORV_ResultCode_Success);
            EXPECT_EQ(+detail.value.integerValue, number);
            // Its block requests and its PID set carry its channel bit.
            ZORV_PZIM_TesselJogParams jog{};
            EXPECT_EQ(ZORV_PZIM_GetTesselJogParams(axis, &jog, 2000), ZORV_ResultCode_Success);
            EXPECT_EQ(InertialRequestCount(controller, "C1 08 2D " + bits[number - 1u] + " 50 01"), 2u)
                << "once on opening, once now";
            const ZORV_DcPidParams pid{};
            EXPECT_EQ(ZORV_SetDcPidParams(axis, &pid), ZORV_ResultCode_Success);
            std::string pidSet = "C0 08 16 00 D0 01 36 00 " + bits[number - 1u] + " 00";
            for (int byte = 0; byte < 18; ++byte) {
                pidSet += " 00";
            }
            EXPECT_TRUE(InertialRequestSeen(controller, pidSet));
        }

        // What concerns the unit works on the main handle only.
        ZORV_HardwareInfo info{};
        EXPECT_EQ(ZORV_GetHardwareInfo(device, &info, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_GetHardwareInfo(axes[2], &info, 2000), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_PZIM_SetTesselChannelEnableMode(axes[2], 2), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_PZIM_SetTesselChannelEnableMode(device, 2), ZORV_ResultCode_Success);
        EXPECT_TRUE(InertialRequestSeen(controller, "C0 08 04 00 D0 01 2B 00 02 00"));
        EXPECT_TRUE(library.events.WaitForEventsContaining(
            "PiezoInertialMotorTesselChannelEnableMode=ZORV_PZIM_TesselChannelEnableMode_Channel2(2)", 1, 60s));
        ZORV_PZIM_TesselChannelEnableMode mode = 0;
        EXPECT_EQ(ZORV_PZIM_GetTesselChannelEnableMode(device, &mode, 0), ZORV_ResultCode_Success);
        EXPECT_EQ(mode, 2u) << "cached";
        EXPECT_EQ(ZORV_Identify(device), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_Move(device, 0, 1000, 0), ZORV_ResultCode_FunctionNotSupported);

        // The third axis: a move, identify, and what it refuses or lacks.
        EXPECT_EQ(ZORV_Move(axes[2], 0, 1000, 0), ZORV_ResultCode_Success);
        EXPECT_TRUE(InertialRequestSeen(controller, "D4 08 06 00 D0 01 04 00 E8 03 00 00"));
        EXPECT_EQ(ZORV_Identify(axes[2]), ZORV_ResultCode_Success);
        EXPECT_TRUE(InertialRequestSeen(controller, "23 02 00 00 50 01"));
        const std::size_t before = controller.Requests().size();
        ZORV_DcPidParams pid{};
        EXPECT_EQ(ZORV_GetDcPidParams(axes[2], &pid, 500), ZORV_ResultCode_FunctionNotSupported);
        double physical = 0;
        ZORV_Unit unit = 0;
        EXPECT_EQ(ZORV_ConvertFromDeviceToPhysical(axes[2], 0, 100, &physical, &unit), ZORV_ResultCode_Fail);
        ZORV_PZIM_TesselIoTriggerParams trigger{};
        trigger.io1Mode = 16;
        trigger.io1Polarity = 1;
        trigger.io2Polarity = 1;
        EXPECT_EQ(ZORV_PZIM_SetTesselIoTriggerParams(axes[2], &trigger), ZORV_ResultCode_InvalidArgument);
        EXPECT_EQ(controller.Requests().size(), before) << "nothing sent";
        // A status request asks the axis's status.
        EXPECT_EQ(ZORV_RequestStatus(axes[2], 0), ZORV_ResultCode_Success);
        EXPECT_TRUE(InertialRequestSeen(controller, "E0 08 04 00 50 01"));

        // One status message of four blocks: each axis takes its own, tells
        // only its own handle and acknowledges once.
        std::vector<CallbackRecorder> notes(4);
        for (std::size_t index = 0; index < axes.size(); ++index) {
            ASSERT_EQ(ZORV_RegisterNotificationHandler(axes[index], &CallbackRecorder::OnNotification,
                                                       notes[index].UserData()),
                      ZORV_ResultCode_Success);
        }
        // First a block for the second axis alone: only its handle hears.
        controller.Push(Testing::InertialStatusPush(0x50, {{2, 20, 0x80000000}}));
        EXPECT_TRUE(notes[1].WaitForNotifications(ZORV_NotificationId_StatusItemsChanged, 1, 60s));
        EXPECT_TRUE(InertialRequestSeen(controller, "E2 08 02 00 50 01"));
        EXPECT_EQ(InertialPositionOf(axes[1]), 20);
        for (const std::size_t other : {0u, 2u, 3u}) {
            EXPECT_EQ(notes[other].NotificationCount(ZORV_NotificationId_StatusItemsChanged), 0u) << other;
            EXPECT_EQ(InertialPositionOf(axes[other]), 0) << other;
        }
        controller.Push(Testing::InertialStatusPush(
            0x50, {{1, 100, 0x80000000}, {2, 200, 0x80000000}, {4, 300, 0x80000000}, {8, 400, 0x80000000}}));
        for (std::size_t index = 0; index < axes.size(); ++index) {
            SCOPED_TRACE(index);
            const std::size_t expected = index == 1 ? 2 : 1;
            EXPECT_TRUE(notes[index].WaitForNotifications(ZORV_NotificationId_StatusItemsChanged, expected, 60s));
            EXPECT_EQ(InertialPositionOf(axes[index]), 100 * static_cast<std::int64_t>(index + 1));
            EXPECT_TRUE(InertialRequestSeen(controller, "E2 08 " + bits[index] + " 00 50 01", expected));
            EXPECT_EQ(InertialRequestCount(controller, "E2 08 " + bits[index] + " 00 50 01"), expected);
            // Its items changed; its store is no provider of the handle.
            EXPECT_EQ(notes[index].NotificationCount(73), 0u);
        }
        for (std::size_t index = 0; index < axes.size(); ++index) {
            EXPECT_EQ(ZORV_UnregisterNotificationHandler(axes[index], &CallbackRecorder::OnNotification),
                      ZORV_ResultCode_Success);
        }

        EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_Identify(axes[0]), ZORV_ResultCode_InvalidHandle) << "the axes close with the device";
    }
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
}

}  // namespace
}  // namespace Corvelin::MotionControl
