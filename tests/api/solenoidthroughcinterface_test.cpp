// The compact solenoid controller end to end: its simulated twin created,
// opened, switched and cycled through the C interface with the library's own
// tick thread, then closed and removed, and every thread gone again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/openedsimulation.h"
#include "support/threadcensus.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;

constexpr const char* SolenoidTwin = R"({"PartNumber": "MIRREA", "SerialNumber": 68000001})";
constexpr ZORV_StatusItemId SolenoidOutputOn = 68;

// Asks for the status until `holds` is true, waiting on the status-item
// notifications in between (bounded).
bool SolenoidEventually(std::uint32_t device, const CallbackRecorder& notes, const std::function<bool()>& holds) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::size_t seen = notes.NotificationCount(ZORV_NotificationId_StatusItemsChanged);
        EXPECT_EQ(ZORV_RequestStatus(device, 2000), ZORV_ResultCode_Success);
        if (holds()) {
            return true;
        }
        notes.WaitForNotifications(ZORV_NotificationId_StatusItemsChanged, seen + 1, 200ms);
    }
    return false;
}

bool SolenoidOutput(std::uint32_t device) {
    ZORV_StatusItem item{};
    EXPECT_EQ(ZORV_GetStatusItem(device, SolenoidOutputOn, &item), ZORV_ResultCode_Success);
    return item.value.booleanValue != 0;
}

ZORV_SolenoidState SolenoidStateOf(std::uint32_t device) {
    ZORV_SolenoidState state = 0;
    EXPECT_EQ(ZORV_GetSolenoidState(device, &state, 2000), ZORV_ResultCode_Success);
    return state;
}

TEST(SolenoidThroughTheCInterfaceTest, SwitchesAndCyclesItsSimulatedTwin) {
    const Testing::ThreadCensus threads;
    {
        Testing::OpenedSimulation solenoid;
        ASSERT_NO_FATAL_FAILURE(solenoid.Open(SolenoidTwin, "68000001"));
        const std::uint32_t device = solenoid.handle;
        CallbackRecorder notes;
        ASSERT_EQ(ZORV_RegisterNotificationHandler(device, &CallbackRecorder::OnNotification, notes.UserData()),
                  ZORV_ResultCode_Success);

        // What it does not have answers 1.
        double physical = 0;
        ZORV_Unit unit = 0;
        ZORV_TesselMmiLockState lock = 0;
        EXPECT_EQ(ZORV_ConvertFromDeviceToPhysical(device, 1, 0, &physical, &unit), 1u);
        EXPECT_EQ(ZORV_GetTesselMmiLockState(device, &lock, 0), 1u);
        EXPECT_EQ(ZORV_RestoreFactoryDefaults(device), 1u);
        EXPECT_EQ(ZORV_Home(device, 0), 1u);
        std::uint16_t items = 0;
        ASSERT_EQ(ZORV_GetStatusItemCount(device, &items), ZORV_ResultCode_Success);
        EXPECT_EQ(items, 11u);

        // Manual: on while the state is On.
        ASSERT_EQ(ZORV_SetSolenoidOperatingMode(device, 1), ZORV_ResultCode_Success);
        EXPECT_TRUE(solenoid.library.events.WaitForEventsContaining(
            "solenoidOperatingMode=ZORV_SolenoidOperatingMode_Manual(1)", 1, 60s));
        ASSERT_EQ(ZORV_SetSolenoidState(device, 1), ZORV_ResultCode_Success);
        EXPECT_TRUE(SolenoidEventually(device, notes, [&] { return SolenoidOutput(device); }));
        // A new mode ends what runs: the state turns Off.
        const ZORV_SolenoidCycleParams single{300, 100, 1};
        ASSERT_EQ(ZORV_SetSolenoidCycleParams(device, &single), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_SetSolenoidOperatingMode(device, 2), ZORV_ResultCode_Success);
        EXPECT_TRUE(SolenoidEventually(device, notes,
                                       [&] { return !SolenoidOutput(device) && SolenoidStateOf(device) == 2; }));
        // Single: on for the on time, then Off by itself.
        const std::size_t stateChanges = notes.NotificationCount(ZORV_NotificationId_SolenoidStateChanged);
        ASSERT_EQ(ZORV_SetSolenoidState(device, 1), ZORV_ResultCode_Success);
        EXPECT_TRUE(SolenoidEventually(device, notes, [&] { return SolenoidOutput(device); }));
        EXPECT_TRUE(notes.WaitForNotifications(ZORV_NotificationId_SolenoidStateChanged, stateChanges + 1, 60s));
        EXPECT_TRUE(SolenoidEventually(device, notes,
                                       [&] { return !SolenoidOutput(device) && SolenoidStateOf(device) == 2; }));

        EXPECT_EQ(ZORV_UnregisterNotificationHandler(device, &CallbackRecorder::OnNotification),
                  ZORV_ResultCode_Success);
    }
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
}

}  // namespace
}  // namespace Corvelin::MotionControl
