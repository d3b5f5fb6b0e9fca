// The simulated compact optical tracking controller end to end through the C
// interface on real simulated time (100 ms engine ticks, 150 ms signal
// steps): created, opened with its two axis handles, an axis's loop set, the
// pushed tracking status ranging automatically, closed and removed with
// every thread gone again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "api/zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/startedlibrary.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;

constexpr const char* TrackingSimulationDescription = R"({"PartNumber": "NESBIA", "SerialNumber": 57000001})";

std::size_t TrackingSimulationThreads() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// The range item as the library last received it, once a pushed status has
// put it in the automatic ranges 5 to 10 (or at the deadline, whatever it is
// then).
std::int64_t TrackingSimulationRangeOnceUpdated(std::uint32_t device) {
    ZORV_StatusItem item{};
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    do {
        EXPECT_EQ(ZORV_GetStatusItem(device, ZORV_StatusItemId_Range, &item), ZORV_ResultCode_Success);
        const std::int64_t range = std::int64_t{item.value.integerValue};
        if (range >= 5 && range <= 10) {
            break;
        }
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::int64_t{item.value.integerValue};
}

TEST(TrackingSimulationThroughTheCInterfaceTest, OpensTwoAxesSetsALoopAndPushesARangedStatus) {
    const std::size_t threadsBefore = TrackingSimulationThreads();
    {
        Testing::StartedLibrary library;
        CallbackRecorder changes;
        ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange, changes.UserData()),
                  ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_CreateSimulation(TrackingSimulationDescription), ZORV_ResultCode_Success);
        ASSERT_TRUE(changes.WaitForDeviceListChanges(1, 5s));

        std::uint32_t device = 0;
        ASSERT_EQ(ZORV_Open("57000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
        ZORV_HardwareInfo info{};
        ASSERT_EQ(ZORV_GetHardwareInfo(device, &info, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(std::string(info.partNumber, 6), "NESBIA");
        std::uint32_t axes[2] = {};
        ASSERT_EQ(ZORV_GetChannel(device, 1, &axes[0]), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_GetChannel(device, 2, &axes[1]), ZORV_ResultCode_Success);

        EXPECT_EQ(ZORV_PZ_SetPositionControlMode(axes[0], 2, 500), ZORV_ResultCode_Success);
        ZORV_PZ_PositionControlMode mode = 0;
        EXPECT_EQ(ZORV_PZ_GetPositionControlMode(axes[0], &mode, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(+mode, 2u);
        EXPECT_EQ(ZORV_PZ_GetPositionControlMode(axes[1], &mode, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(+mode, 1u);

        const std::int64_t range = TrackingSimulationRangeOnceUpdated(device);
        EXPECT_GE(range, 5);
        EXPECT_LE(range, 10);

        EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_RemoveSimulation(TrackingSimulationDescription), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange),
                  ZORV_ResultCode_Success);
    }
    EXPECT_EQ(TrackingSimulationThreads(), threadsBefore);
}

}  // namespace
}  // namespace Corvelin::MotionControl
