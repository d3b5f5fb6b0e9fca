// The compact inertial stage controllers end to end through the C
// interface, each a scripted controller at 0x50 behind a loopback TCP
// listener, found by discovery and opened. The single-axis one holding a
// stage: what opening reads, which moves it makes and refuses, the status
// request, the enable read-back and the position-control modes; opened
// without its stage, what it refuses before sending anything. The
// three-axis one holding three stages: its open, its axis handles, what
// works on the main handle and what on an axis, and a status push sorted by
// channel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/hexbytes.h"
#include "support/scriptedinertial.h"
#include "support/scriptedproduct.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Testing::CallbackRecorder;

// The requests the controller took from `from` on, as text.
std::vector<std::string> ZubrARequestsFrom(const Testing::ScriptedController& controller, std::size_t from) {
    const std::vector<Testing::Bytes> requests = controller.Requests();
    std::vector<std::string> texts;
    for (std::size_t index = from; index < requests.size(); ++index) {
        texts.push_back(Testing::ToHex(requests[index].data(), requests[index].size()));
    }
    return texts;
}

// How long a request may take to reach the controller: only a hang runs
// it out, however busy the machine.
constexpr auto ZubrARequestWait = 2min;

// Waits (bounded) until the controller took `count` requests in all.
bool ZubrARequestsTaken(const Testing::ScriptedController& controller, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + ZubrARequestWait;
    while (controller.Requests().size() < count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        controller.WaitForRequests(controller.Requests().size() + 1, 50ms);
    }
    return true;
}

// Waits (bounded) until the controller took `request` (as text).
bool ZubrARequestTaken(const Testing::ScriptedController& controller, const std::string& request) {
    return controller.WaitForRequest(request, ZubrARequestWait);
}

// The goodbye of the library's discovery probe, on a connection of its own:
// it can reach the controller after the open began, so a test that listed
// the devices and counts the open's requests waits for it first.
constexpr const char* ZubrADiscoveryGoodbye = "02 00 00 00 50 01";

// The single-axis controller at 0x50 with a closed-loop stage on channel 1;
// it takes the status acknowledgement, the moves and jogs, stop and the
// channel-enable set without an answer.
struct ZubrALoopbackController {
    ZubrALoopbackController() {
        Testing::ScriptInertialStage(controller, Testing::ZubrAFields(),
                                     Testing::InertialStageAxisRecord());
        for (const char* taken : {"00 21 01 01 50 01", "D9 08 01 ?? 50 01", "65 04 01 ?? 50 01", "10 02 01 ?? 50 01"}) {
            controller.Allow(taken);
        }
    }

    Testing::LoopbackLink link;
    Testing::ScriptedController controller{link, 0x50};
};

class ZubrAThroughTheCInterfaceTest : public ::testing::Test {
protected:
    // Opens the controller with `modes`; the requests of the open follow
    // `openedFrom`.
    void Open(ZORV_OperatingMode modes) {
        ASSERT_TRUE(library.IsStarted());
        openedFrom = controller.Requests().size();
        ASSERT_EQ(ZORV_Open("112000001", "", modes, &device), ZORV_ResultCode_Success);
        opened = true;
        // The open's last message needs no answer: wait until it is taken.
        ASSERT_TRUE(ZubrARequestTaken(controller, "11 00 01 00 50 01"));
    }

    void TearDown() override {
        if (opened) {
            EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
        }
    }

    std::vector<std::string> RequestsSince(std::size_t from) const { return ZubrARequestsFrom(controller, from); }

    ZubrALoopbackController scripted;
    Testing::ScriptedController& controller = scripted.controller;
    Testing::StartedLibrary library{scripted.link.Endpoint()};
    std::uint32_t device = 0;
    bool opened = false;
    std::size_t openedFrom = 0;
};

TEST_F(ZubrAThroughTheCInterfaceTest, OpeningReadsTheStageAxisThenLoadsTenBlocksAndNothingElse) {
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    ASSERT_EQ(count, 1u);
    ZORV_DeviceInfo record{};
    std::uint16_t copied = 0;
    ASSERT_EQ(ZORV_GetDeviceListItems(0, 1, &record, &copied), ZORV_ResultCode_Success);
    EXPECT_EQ(std::uint32_t{record.deviceType}, 18u);
    EXPECT_STREQ(record.description, "Compact EVRA Piezo Inertia Stage Controller");
    ASSERT_TRUE(ZubrARequestTaken(controller, ZubrADiscoveryGoodbye));

    Open(ZORV_OperatingMode_Default);
    // No calibration, no-flash programming or end-of-move messages.
    EXPECT_THAT(RequestsSince(openedFrom),
                ElementsAre("05 00 01 00 50 01",  // hardware information
                            "F1 04 01 00 50 01",  // the auto-set's stage-axis record
                            // Abnormal-move detection, amplifier output,
                            // closed-loop move, closed loop, Ethernet,
                            // trigger configuration and parameters, jog,
                            // open-loop move, then the stage axis.
                            "C1 08 43 01 50 01", "C1 08 45 01 50 01", "C1 08 47 01 50 01", "C1 08 39 01 50 01",
                            "C1 08 3F 01 50 01", "C1 08 3B 01 50 01", "C1 08 3C 01 50 01", "C1 08 44 01 50 01",
                            "C1 08 46 01 50 01", "F1 04 01 00 50 01",
                            "11 00 01 00 50 01"));  // status updates on
    EXPECT_THAT(controller.Unexpected(), IsEmpty()) << controller.Describe();

    char product[64] = {};
    ASSERT_EQ(ZORV_GetConnectedProduct(device, product, sizeof product), ZORV_ResultCode_Success);
    EXPECT_STREQ(product, "FYRA");
    std::uint16_t items = 0;
    EXPECT_EQ(ZORV_GetStatusItemCount(device, &items), ZORV_ResultCode_Success);
    EXPECT_EQ(items, 24u);
}

TEST_F(ZubrAThroughTheCInterfaceTest, MovesOnlyToTheProgrammedPositionJogsAndAsksItsStatus) {
    Open(ZORV_OperatingMode_Default);

    // The moves it has no message for are refused before anything is sent.
    std::size_t before = controller.Requests().size();
    for (const ZORV_MoveMode mode : std::initializer_list<ZORV_MoveMode>{0, 2, 3, 4, 5}) {
        EXPECT_EQ(ZORV_Move(device, mode, 1000, 0), ZORV_ResultCode_FunctionNotSupported) << int{mode};
    }
    EXPECT_THAT(RequestsSince(before), IsEmpty());

    EXPECT_EQ(ZORV_Move(device, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, ZORV_NoWait), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Move(device, ZORV_MoveMode_JogReverse, 0, ZORV_NoWait), ZORV_ResultCode_Success);
    EXPECT_TRUE(ZubrARequestsTaken(controller, before + 2));
    EXPECT_THAT(RequestsSince(before), ElementsAre("00 21 01 01 50 01", "D9 08 01 02 50 01"));

    // A status request waits for the controller's status message.
    before = controller.Requests().size();
    controller.Expect("E0 08 01 00 50 01").Reply(Testing::InertialStatusPush(0x50, {{1, 4321, 0x80000000}}));
    EXPECT_EQ(ZORV_RequestStatus(device, 2000), ZORV_ResultCode_Success);
    ZORV_StatusItem position{};
    ASSERT_EQ(ZORV_GetStatusItem(device, ZORV_StatusItemId_Position, &position), ZORV_ResultCode_Success);
    EXPECT_EQ(std::int64_t{position.value.integerValue}, 4321);
    EXPECT_TRUE(controller.AllExpectationsMet()) << controller.Describe();
}

TEST_F(ZubrAThroughTheCInterfaceTest, TheEnableStateSettlesBeforeItsReadBackAndTheModesReadBackAtOnce) {
    Open(ZORV_OperatingMode_Default);

    // The enable state: set, then after the settle read back.
    std::size_t before = controller.Requests().size();
    controller.Expect("10 02 01 01 50 01");
    controller.Expect("11 02 01 00 50 01").Reply("12 02 01 01 01 50");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZORV_SetEnableState(device, 1, 10000), ZORV_ResultCode_Success);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    EXPECT_TRUE(controller.AllExpectationsMet()) << controller.Describe();
    // Without a wait: the set alone.
    before = controller.Requests().size();
    EXPECT_EQ(ZORV_SetEnableState(device, 2, ZORV_NoWait), ZORV_ResultCode_Success);
    EXPECT_TRUE(ZubrARequestsTaken(controller, before + 1));
    EXPECT_THAT(RequestsSince(before), ElementsAre("10 02 01 02 50 01"));

    // The four position-control modes, each read back at once.
    for (const ZORV_PZ_PositionControlMode mode : std::initializer_list<ZORV_PZ_PositionControlMode>{1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        const std::string value = "0" + std::to_string(mode);
        controller.Expect("40 06 01 " + value + " 50 01");
        controller.Expect("41 06 01 00 50 01").Reply("42 06 01 " + value + " 01 50");
        EXPECT_EQ(ZORV_PZ_SetPositionControlMode(device, mode, 10000), ZORV_ResultCode_Success);
        EXPECT_TRUE(controller.AllExpectationsMet()) << controller.Describe();
        ZORV_PZ_PositionControlMode read = 0;
        EXPECT_EQ(ZORV_PZ_GetPositionControlMode(device, &read, 0), ZORV_ResultCode_Success);
        EXPECT_EQ(read, mode);
    }
    before = controller.Requests().size();
    EXPECT_EQ(ZORV_PZ_SetPositionControlMode(device, 5, 500), ZORV_ResultCode_DeviceNotSupported);
    EXPECT_THAT(RequestsSince(before), IsEmpty());
}

TEST_F(ZubrAThroughTheCInterfaceTest, WithoutItsStageEveryStageBoundCallIsRefusedUnsentButStopStillSends) {
    Open(ZORV_OperatingMode_DoNotAutoSetConnectedProduct);
    const std::vector<std::string> opening = RequestsSince(openedFrom);
    EXPECT_EQ(std::count(opening.begin(), opening.end(), "F1 04 01 00 50 01"), 1)
        << "only the stage-axis load reads the record";

    std::size_t before = controller.Requests().size();
    EXPECT_EQ(ZORV_Home(device, ZORV_NoWait), ZORV_ResultCode_ConnectedProductNotSet);
    EXPECT_EQ(ZORV_Move(device, ZORV_MoveMode_JogForward, 0, ZORV_NoWait), ZORV_ResultCode_ConnectedProductNotSet);
    EXPECT_EQ(ZORV_Move(device, ZORV_MoveMode_JogReverse, 0, ZORV_NoWait), ZORV_ResultCode_ConnectedProductNotSet);
    EXPECT_EQ(ZORV_Move(device, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, ZORV_NoWait),
              ZORV_ResultCode_ConnectedProductNotSet);
    EXPECT_EQ(ZORV_PZIM_PulseParaAcquire(device, ZORV_NoWait), ZORV_ResultCode_ConnectedProductNotSet);
    EXPECT_THAT(RequestsSince(before), IsEmpty());

    EXPECT_EQ(ZORV_Stop(device, ZORV_StopMode_Immediate, ZORV_NoWait), ZORV_ResultCode_Success);
    EXPECT_TRUE(ZubrARequestsTaken(controller, before + 1));
    EXPECT_THAT(RequestsSince(before), ElementsAre("65 04 01 01 50 01"));
}

// The three-axis controller at 0x50 with a stage on each axis; it takes
// identify and the synchronised-move array without an answer.
struct ZubrBLoopbackController {
    ZubrBLoopbackController() {
        Testing::ScriptInertialStage(controller, Testing::ZubrBFields(),
                                     Testing::InertialStageAxisRecord());
        controller.Allow("23 02 00 00 50 01");
    }

    Testing::LoopbackLink link;
    Testing::ScriptedController controller{link, 0x50};
};

TEST(ZubrBThroughTheCInterfaceTest, OpensThreeAxesKeepsTheUnitOnTheMainHandleAndSortsAPushByChannel) {
    ZubrBLoopbackController scripted;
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
    EXPECT_EQ(std::uint32_t{record.deviceType}, 19u);
    EXPECT_STREQ(record.description, "Compact EVRA Piezo Inertia Stage Controller");

    ASSERT_TRUE(ZubrARequestTaken(controller, ZubrADiscoveryGoodbye));
    const std::size_t openedFrom = controller.Requests().size();
    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open("129000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    // The unit's hardware request and Ethernet load, its status updates on,
    // then each axis in channel order: its stage-axis read and nine loads.
    std::vector<std::string> expected{"05 00 01 00 50 01", "C1 08 3F 01 50 01", "11 00 01 00 50 01"};
    for (const std::string bit : {"01", "02", "04"}) {
        expected.push_back("F1 04 " + bit + " 00 50 01");
        for (const char* block : {"43", "45", "47", "39", "3B", "3C", "44", "46"}) {
            expected.push_back(std::string("C1 08 ") + block + " " + bit + " 50 01");
        }
        expected.push_back("F1 04 " + bit + " 00 50 01");
    }
    EXPECT_THAT(ZubrARequestsFrom(controller, openedFrom), ElementsAreArray(expected));
    EXPECT_THAT(controller.Unexpected(), IsEmpty()) << controller.Describe();

    std::uint32_t untouched = 77;
    EXPECT_EQ(ZORV_GetChannel(device, 0, &untouched), ZORV_ResultCode_InvalidArgument);
    EXPECT_EQ(ZORV_GetChannel(device, 4, &untouched), ZORV_ResultCode_InvalidArgument);
    EXPECT_EQ(untouched, 77u);
    std::vector<std::uint32_t> axes(3);
    for (std::uint8_t number = 1; number <= 3; ++number) {
        ASSERT_EQ(ZORV_GetChannel(device, number, &axes[number - 1u]), ZORV_ResultCode_Success);
        EXPECT_NE(axes[number - 1u], device);
        ZORV_DeviceDetail detail{};
        ASSERT_EQ(ZORV_GetDeviceDetail(axes[number - 1u], "logicalChannel", &detail), ZORV_ResultCode_Success);
        EXPECT_EQ(+detail.value.integerValue, number);
    }

    // The unit's calls on the main handle only; the stage's on the axes only.
    ZORV_HardwareInfo info{};
    EXPECT_EQ(ZORV_GetHardwareInfo(device, &info, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_GetHardwareInfo(axes[0], &info, 2000), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_Identify(device), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Identify(axes[1]), ZORV_ResultCode_FunctionNotSupported);
    ZORV_PZIM_EthernetParams ethernet{};
    EXPECT_EQ(ZORV_PZIM_GetEthernetParams(device, &ethernet, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_PZIM_GetEthernetParams(axes[2], &ethernet, 2000), ZORV_ResultCode_FunctionNotSupported);
    // One point over the three axes: a time and three positions.
    const std::int32_t point[4] = {0, 100, 200, 300};
    const ZORV_MoveSyncArray array{0, 0x7, 1, 0, point};
    EXPECT_EQ(ZORV_SetMoveSyncArray(device, &array), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_SetMoveSyncArray(axes[0], &array), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_Disconnect(axes[0]), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_Home(device, ZORV_NoWait), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_Move(device, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, ZORV_NoWait),
              ZORV_ResultCode_FunctionNotSupported);
    ZORV_PZIM_Status status{};
    EXPECT_EQ(ZORV_PZIM_GetStatus(device, &status, 0), ZORV_ResultCode_FunctionNotSupported);
    std::uint16_t items = 0;
    EXPECT_EQ(ZORV_GetStatusItemCount(device, &items), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_GetStatusItemCount(axes[2], &items), ZORV_ResultCode_Success);
    EXPECT_EQ(items, 24u);

    // The main unit's settings are the synchronised moves' constants, loaded
    // without asking.
    ASSERT_EQ(ZORV_LoadParams(device), ZORV_ResultCode_Success);
    for (const auto& [name, value] : std::vector<std::pair<const char*, std::int64_t>>{
             {"move.timePositionsArraysMaxEntryCount", 60000}, {"move.numberOfTimePositionsArrays", 1},
             {"move.updateInterval", 102400}}) {
        ZORV_Setting setting{};
        ASSERT_EQ(ZORV_GetSetting(device, name, &setting, 0), ZORV_ResultCode_Success) << name;
        EXPECT_EQ(std::int64_t{setting.value.integerValue}, value) << name;
    }

    // One status message of three blocks: each axis takes its own and tells
    // only its own handle.
    std::vector<CallbackRecorder> notes(4);
    std::vector<std::uint32_t> handles = axes;
    handles.push_back(device);
    for (std::size_t index = 0; index < handles.size(); ++index) {
        ASSERT_EQ(ZORV_RegisterNotificationHandler(handles[index], &CallbackRecorder::OnNotification,
                                                   notes[index].UserData()),
                  ZORV_ResultCode_Success);
    }
    controller.Push(Testing::InertialStatusPush(0x50, {{2, 200, 0x80000000}}));
    EXPECT_TRUE(notes[1].WaitForNotifications(ZORV_NotificationId_StatusItemsChanged, 1, 1min));
    EXPECT_EQ(notes[0].NotificationCount(ZORV_NotificationId_StatusItemsChanged), 0u);
    EXPECT_EQ(notes[2].NotificationCount(ZORV_NotificationId_StatusItemsChanged), 0u);
    controller.Push(
        Testing::InertialStatusPush(0x50, {{1, 100, 0x80000000}, {2, 250, 0x80000000}, {4, 300, 0x80000000}}));
    const std::vector<std::int64_t> positions{100, 250, 300};
    for (std::size_t index = 0; index < axes.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(
            notes[index].WaitForNotifications(ZORV_NotificationId_StatusItemsChanged, index == 1 ? 2 : 1, 1min));
        ZORV_StatusItem position{};
        ASSERT_EQ(ZORV_GetStatusItem(axes[index], ZORV_StatusItemId_Position, &position), ZORV_ResultCode_Success);
        EXPECT_EQ(std::int64_t{position.value.integerValue}, positions[index]);
    }
    EXPECT_EQ(notes[3].NotificationCount(ZORV_NotificationId_StatusItemsChanged), 0u) << "the main unit has no items";
    for (const std::uint32_t handle : handles) {
        EXPECT_EQ(ZORV_UnregisterNotificationHandler(handle, &CallbackRecorder::OnNotification),
                  ZORV_ResultCode_Success);
    }

    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Identify(axes[0]), ZORV_ResultCode_InvalidHandle) << "the axes close with the device";
}

}  // namespace
}  // namespace Corvelin::MotionControl
