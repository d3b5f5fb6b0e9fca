// The compact optical tracking controller end to end through the C
// interface: a scripted controller behind a loopback TCP listener, found by
// discovery, opened with its two piezo axis handles, what works where, an
// axis's loop mode set and read back on its own channel, then closed with
// every thread gone again; the beam-tracking calls on the main unit (their
// call lines, bytes and the scan queue), the status request and polling, and
// an open whose circle parameters never come.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/hexbytes.h"
#include "support/scriptedtracking.h"
#include "support/startedlibrary.h"
#include "support/threadcensus.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

std::size_t TrackingRequestCount(const Testing::ScriptedController& controller, const std::string& hex) {
    std::size_t count = 0;
    for (const Testing::Bytes& request : controller.Requests()) {
        if (Testing::ToHex(request.data(), request.size()) == hex) {
            ++count;
        }
    }
    return count;
}

// The goodbye of the library's discovery probe, on a connection of its own:
// it can reach the controller after an open began, so a test that counts
// the controller's requests waits for it first (once the list was searched).
constexpr const char* TrackingDiscoveryGoodbye = "02 00 00 00 50 01";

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
    const Testing::ThreadCensus threads;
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
        ASSERT_TRUE(controller.WaitForRequest(TrackingDiscoveryGoodbye, 60s));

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
        // The identify is sent before the call returns, but read by the
        // controller later: it is waited for, so the count below is settled.
        const std::size_t beforeIdentify = controller.Requests().size();
        EXPECT_EQ(ZORV_Identify(device), ZORV_ResultCode_Success);
        EXPECT_TRUE(controller.WaitForRequests(beforeIdentify + 1, 60s));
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
        EXPECT_EQ(ZORV_PZ_SetPositionControlMode(axes[0], 2, 10000), ZORV_ResultCode_Success);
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
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
}

// "0x…" as a call line shows a handle.
std::string TrackingHandleText(std::uint32_t handle) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", handle);
    return text;
}

// A scan record the controller sends: 0x06A1 with 100 bytes, each `fill`.
Testing::Bytes TrackingScanPacket(std::uint8_t fill) {
    Testing::Bytes packet = Testing::Hex("A1 06 64 00 81 50");
    packet.insert(packet.end(), 100, std::byte{fill});
    return packet;
}

// The tracking status the controller answers 0x0664 with: 0x0665 and the
// 26-byte record, its circle diameter 300.
Testing::Bytes TrackingStatusPacket() {
    Testing::Bytes packet = Testing::Hex("65 06 1A 00 81 50");
    ZORV_PZ_OrbisenseStatus status{};
    status.circleDiameter = 300;
    const auto* bytes = reinterpret_cast<const std::byte*>(&status);
    packet.insert(packet.end(), bytes, bytes + sizeof status);
    return packet;
}

// The library started against the scripted controller over loopback TCP,
// with the main unit opened and its two axes' handles taken.
class TrackingExportsOverTcpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library_.IsStarted());
        ASSERT_EQ(ZORV_Open("57000001", "", ZORV_OperatingMode_Default, &device_), ZORV_ResultCode_Success);
        ASSERT_TRUE(controller_.WaitForRequest(TrackingDiscoveryGoodbye, 60s));
        ASSERT_EQ(ZORV_GetChannel(device_, 1, &axes_[0]), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_GetChannel(device_, 2, &axes_[1]), ZORV_ResultCode_Success);
    }

    void TearDown() override { EXPECT_EQ(ZORV_Close(device_), ZORV_ResultCode_Success); }

    // Waits for the call line of `exportName` with `arguments` after the
    // main unit's handle.
    bool WaitForLine(const std::string& exportName, const std::string& arguments) {
        return library_.events.WaitForEventsContaining(
            exportName + "(hDevice=" + TrackingHandleText(device_) + ", " + arguments + ")", 1, 60s);
    }

    TrackingLoopbackController scripted_;
    Testing::ScriptedController& controller_ = scripted_.controller;
    Testing::StartedLibrary library_{scripted_.link.Endpoint()};
    std::uint32_t device_ = 0;
    std::uint32_t axes_[2] = {};
};

TEST_F(TrackingExportsOverTcpTest, ModeAndDiameterLogTheirValuesAndSendThemAsGiven) {
    // 6 names no mode: logged bare, sent all the same, the cache untouched.
    controller_.Expect("03 06 06 00 50 01");
    EXPECT_EQ(ZORV_PZ_SetOrbisenseMode(device_, 6), ZORV_ResultCode_Success);
    EXPECT_TRUE(WaitForLine("ZORV_PZ_SetOrbisenseMode", "typeDisplayText=6"));
    ZORV_PZ_OrbisenseMode mode{};
    EXPECT_EQ(ZORV_PZ_GetOrbisenseMode(device_, &mode, 0), ZORV_ResultCode_DataNotLoaded);

    controller_.Expect("03 06 03 00 50 01");
    EXPECT_EQ(ZORV_PZ_SetOrbisenseMode(device_, ZORV_PZ_SetOrbisenseModeType_TrackMode), ZORV_ResultCode_Success);
    EXPECT_TRUE(WaitForLine("ZORV_PZ_SetOrbisenseMode", "typeDisplayText=ZORV_PZ_SetOrbisenseModeType_TrackMode(3)"));
    EXPECT_EQ(ZORV_PZ_GetOrbisenseMode(device_, &mode, 0), ZORV_ResultCode_Success);
    EXPECT_EQ(mode.state, 3u);
    EXPECT_EQ(mode.mode, 1u);

    controller_.Expect("1A 06 FF FF 50 01");
    EXPECT_EQ(ZORV_PZ_SetOrbisenseCircleDiameter(device_, 0xFFFF), ZORV_ResultCode_Success);
    EXPECT_TRUE(WaitForLine("ZORV_PZ_SetOrbisenseCircleDiameter", "newCircleDiameter=65535"));

    controller_.Expect("3B 06 05 00 50 01");
    EXPECT_EQ(ZORV_PZ_SetOrbisenseFeedbackSource(device_, ZORV_PZ_OrbisenseFeedbackSource_ExternalInput10V),
              ZORV_ResultCode_Success);
    EXPECT_TRUE(WaitForLine("ZORV_PZ_SetOrbisenseFeedbackSource",
                            "newOrbisenseFeedbackSource=ZORV_PZ_OrbisenseFeedbackSource_ExternalInput10V(5)"));
    EXPECT_TRUE(controller_.WaitForExpectations(60s)) << controller_.Describe();
}

TEST_F(TrackingExportsOverTcpTest, ScanRecordsComeOutInOrderAndAnEmptyQueueNeverWaits) {
    Testing::CallbackRecorder notes;
    ASSERT_EQ(ZORV_RegisterNotificationHandler(device_, &Testing::CallbackRecorder::OnNotification, notes.UserData()),
              ZORV_ResultCode_Success);
    ZORV_PZ_NesbinScanData data{};
    // An infinite wait would hang here if the wait were used.
    for (const std::int64_t wait : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1000}}) {
        EXPECT_EQ(ZORV_PZ_GetNesbinScanData(device_, &data, wait), ZORV_ResultCode_DataNotLoaded) << wait;
    }

    controller_.Expect("A0 06 05 05 50 01").Reply(TrackingScanPacket(0x11)).Reply(TrackingScanPacket(0x22));
    EXPECT_EQ(ZORV_PZ_StartNesbinScan(device_), ZORV_ResultCode_Success);
    ASSERT_TRUE(notes.WaitForNotifications(ZORV_NotificationId_NesbinScanDataReceived, 2, 60s));

    // A NULL record is refused after its line, and takes nothing.
    EXPECT_EQ(ZORV_PZ_GetNesbinScanData(device_, nullptr, 0), ZORV_ResultCode_InvalidArgument);
    EXPECT_TRUE(WaitForLine("ZORV_PZ_GetNesbinScanData", "pParams=NULL, maxWaitInMilliseconds=ZORV_NoWait(0)"));
    for (const std::uint8_t fill : {std::uint8_t{0x11}, std::uint8_t{0x22}}) {
        ASSERT_EQ(ZORV_PZ_GetNesbinScanData(device_, &data, -1), ZORV_ResultCode_Success);
        EXPECT_EQ(data.data[0], fill);
        EXPECT_EQ(data.data[99], fill);
    }
    EXPECT_EQ(ZORV_PZ_GetNesbinScanData(device_, &data, -1), ZORV_ResultCode_DataNotLoaded);

    controller_.Expect("A2 06 00 00 50 01");
    EXPECT_EQ(ZORV_PZ_StopNesbinScan(device_), ZORV_ResultCode_Success);
    EXPECT_TRUE(controller_.WaitForExpectations(60s)) << controller_.Describe();
    EXPECT_EQ(ZORV_UnregisterNotificationHandler(device_, &Testing::CallbackRecorder::OnNotification),
              ZORV_ResultCode_Success);
}

TEST_F(TrackingExportsOverTcpTest, AnAxisHasNoneOfTheTrackingCallsButARecordSetterChecksItsRecordFirst) {
    const std::size_t before = controller_.Requests().size();
    ZORV_PZ_OrbisenseMode mode{};
    ZORV_PZ_OrbisenseCircleParams circle{};
    for (const std::uint32_t axis : axes_) {
        EXPECT_EQ(ZORV_PZ_GetOrbisenseMode(axis, &mode, 0), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_PZ_SetOrbisenseMode(axis, 3), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_PZ_SetOrbisenseCircleParams(axis, &circle), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_PZ_SetOrbisenseCircleParams(axis, nullptr), ZORV_ResultCode_InvalidArgument);
        EXPECT_EQ(ZORV_PZ_SetOrbisenseCircleDiameter(axis, 1), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_PZ_StartNesbinScan(axis), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_PZ_GetNesbinScanData(axis, nullptr, 0), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_EQ(ZORV_PZ_OrbisenseMoveToCircleHomePosition(axis), ZORV_ResultCode_FunctionNotSupported);
    }
    EXPECT_EQ(controller_.Requests().size(), before);
}

TEST_F(TrackingExportsOverTcpTest, RequestStatusAsksForTheTrackingStatusAndPollingAsksEvery250ms) {
    // The host acknowledges each status it receives.
    controller_.Allow("66 06 00 00 50 01");
    controller_.Expect("64 06 00 00 50 01").Reply(TrackingStatusPacket());
    EXPECT_EQ(ZORV_RequestStatus(device_, 2000), ZORV_ResultCode_Success);
    EXPECT_TRUE(controller_.AllExpectationsMet()) << controller_.Describe();
    ZORV_PZ_OrbisenseStatus status{};
    ASSERT_EQ(ZORV_PZ_GetOrbisenseStatus(device_, &status, 0), ZORV_ResultCode_Success);
    EXPECT_EQ(status.circleDiameter, 300u);

    // Each poll is answered; the times of the requests are kept.
    std::mutex timesMutex;
    std::condition_variable timesChanged;
    std::vector<std::chrono::steady_clock::time_point> times;
    controller_.Allow("64 06 00 00 50 01").ReplyWith([&](const Testing::Bytes&) {
        const std::lock_guard<std::mutex> lock(timesMutex);
        times.push_back(std::chrono::steady_clock::now());
        timesChanged.notify_all();
        return TrackingStatusPacket();
    });
    EXPECT_EQ(ZORV_SetStatusMode(device_, ZORV_OperatingMode_AutomaticStatusPolling), ZORV_ResultCode_Success);
    {
        std::unique_lock<std::mutex> lock(timesMutex);
        EXPECT_TRUE(timesChanged.wait_for(lock, 60s, [&] { return times.size() >= 4; })) << controller_.Describe();
    }
    // Back to manual: polling has stopped when the call returns.
    EXPECT_EQ(ZORV_SetStatusMode(device_, ZORV_OperatingMode_ManualStatusPolling), ZORV_ResultCode_Success);
    const std::lock_guard<std::mutex> lock(timesMutex);
    for (std::size_t index = 1; index < times.size(); ++index) {
        EXPECT_GE(times[index] - times[index - 1], 250ms) << "poll " << index;
    }
    EXPECT_THAT(controller_.Unexpected(), ::testing::IsEmpty());
}

// Opening without the automatic connected product leaves out only the
// auto-set's circle-parameter request: the loads still ask it, first.
TEST(TrackingControllerThroughTheCInterfaceTest, WithoutTheAutoSetOnlyTheLoadAsksTheCircleParameters) {
    const struct {
        std::uint32_t mode;
        std::size_t circleRequests;
    } cases[] = {
        {ZORV_OperatingMode_Default, 2},
        {ZORV_OperatingMode_Default | ZORV_OperatingMode_DoNotAutoSetConnectedProduct, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mode);
        TrackingLoopbackController scripted;
        Testing::StartedLibrary library(scripted.link.Endpoint());
        ASSERT_TRUE(library.IsStarted());
        // The list is searched when first asked for.
        std::uint16_t listed = 0;
        ASSERT_EQ(ZORV_GetDeviceListItemCount(&listed), ZORV_ResultCode_Success);
        ASSERT_EQ(listed, 1u);
        ASSERT_TRUE(scripted.controller.WaitForRequest(TrackingDiscoveryGoodbye, 60s));
        const std::size_t beforeOpen = scripted.controller.Requests().size();
        std::uint32_t device = 0;
        ASSERT_EQ(ZORV_Open("57000001", "", test.mode, &device), ZORV_ResultCode_Success);
        const std::vector<Testing::Bytes> requests = scripted.controller.Requests();
        std::vector<std::string> opening;
        for (std::size_t index = beforeOpen; index < requests.size(); ++index) {
            opening.push_back(Testing::ToHex(requests[index].data(), requests[index].size()));
        }
        EXPECT_EQ(std::count(opening.begin(), opening.end(), "19 06 00 00 50 01"),
                  static_cast<std::ptrdiff_t>(test.circleRequests));
        // The loads: the circle parameters, then the gain parameters.
        const auto gain = std::find(opening.begin(), opening.end(), "34 06 00 00 50 01");
        ASSERT_NE(gain, opening.end());
        EXPECT_EQ(*std::prev(gain), "19 06 00 00 50 01");
        EXPECT_THAT(scripted.controller.Unexpected(), ::testing::IsEmpty()) << scripted.controller.Describe();
        EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    }
}

// Tested once: the auto-set's wait for the circle parameters.
TEST(TrackingControllerThroughTheCInterfaceTest, WithoutACircleAnswerOpeningGivesTimeoutAfter2500ms) {
    Testing::LoopbackLink link;
    Testing::ScriptedController controller{link, 0x50};
    Testing::ScriptTracking(controller, false);
    Testing::StartedLibrary library(link.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t device = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZORV_Open("57000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Timeout);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2500ms);
}

}  // namespace
}  // namespace Corvelin::MotionControl
