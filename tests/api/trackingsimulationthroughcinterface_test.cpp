// The simulated compact optical tracking controller end to end through the C
// interface on real simulated time (100 ms engine ticks, 150 ms signal
// steps): created, opened with its two axis handles, an axis's loop set, the
// pushed tracking status ranging automatically and staying in range while an
// X/Y scan hands out its 96 records in order, closed and removed with every
// thread gone again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "zorv_qv_native.h"
#include "support/openedsimulation.h"
#include "support/threadcensus.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

constexpr const char* TrackingSimulationDescription = R"({"PartNumber": "NESBIA", "SerialNumber": 57000001})";

// The range item as the library last received it, once a pushed status has
// put it in the automatic ranges 5 to 10 (or at the deadline, whatever it is
// then).
std::int64_t TrackingSimulationRangeOnceUpdated(std::uint32_t device) {
    ZORV_StatusItem item{};
    const auto deadline = std::chrono::steady_clock::now() + 60s;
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

// The records of one X/Y scan as the queue hands them out, taken until
// `count` have come (or at the deadline), and the lowest and highest range
// the pushed status showed while they came.
struct TrackingSimulationScan {
    std::vector<ZORV_PZ_NesbinScanData> records;
    std::int64_t lowestRange = 10;
    std::int64_t highestRange = 5;
};

TrackingSimulationScan TrackingSimulationScanRecords(std::uint32_t device, std::size_t count) {
    TrackingSimulationScan scan;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (scan.records.size() < count && std::chrono::steady_clock::now() < deadline) {
        ZORV_PZ_NesbinScanData data{};
        const ZORV_ResultCode result = ZORV_PZ_GetNesbinScanData(device, &data, 0);
        if (result == ZORV_ResultCode_Success) {
            scan.records.push_back(data);
            continue;
        }
        EXPECT_EQ(result, ZORV_ResultCode_DataNotLoaded);
        ZORV_StatusItem item{};
        EXPECT_EQ(ZORV_GetStatusItem(device, ZORV_StatusItemId_Range, &item), ZORV_ResultCode_Success);
        scan.lowestRange = std::min(scan.lowestRange, std::int64_t{item.value.integerValue});
        scan.highestRange = std::max(scan.highestRange, std::int64_t{item.value.integerValue});
        std::this_thread::sleep_for(10ms);
    }
    return scan;
}

TEST(TrackingSimulationThroughTheCInterfaceTest, OpensTwoAxesSetsALoopAndPushesARangedStatus) {
    const Testing::ThreadCensus threads;
    {
        Testing::OpenedSimulation product;
        ASSERT_NO_FATAL_FAILURE(product.Open(TrackingSimulationDescription, "57000001"));
        const std::uint32_t device = product.handle;
        ZORV_HardwareInfo info{};
        ASSERT_EQ(ZORV_GetHardwareInfo(device, &info, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(std::string(info.partNumber, 6), "NESBIA");
        std::uint32_t axes[2] = {};
        ASSERT_EQ(ZORV_GetChannel(device, 1, &axes[0]), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_GetChannel(device, 2, &axes[1]), ZORV_ResultCode_Success);

        EXPECT_EQ(ZORV_PZ_SetPositionControlMode(axes[0], 2, 10000), ZORV_ResultCode_Success);
        ZORV_PZ_PositionControlMode mode = 0;
        EXPECT_EQ(ZORV_PZ_GetPositionControlMode(axes[0], &mode, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(+mode, 2u);
        EXPECT_EQ(ZORV_PZ_GetPositionControlMode(axes[1], &mode, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(+mode, 1u);

        const std::int64_t range = TrackingSimulationRangeOnceUpdated(device);
        EXPECT_GE(range, 5);
        EXPECT_LE(range, 10);

        // A scan's 96 records come in row order (row number, then the marker
        // 3), then the queue is empty; a second scan repeats the same rows.
        ASSERT_EQ(ZORV_PZ_StartNesbinScan(device), ZORV_ResultCode_Success);
        const TrackingSimulationScan scanned = TrackingSimulationScanRecords(device, 96);
        EXPECT_GE(scanned.lowestRange, 5) << "the pushed range left the automatic ranges during the scan";
        EXPECT_LE(scanned.highestRange, 10) << "the pushed range left the automatic ranges during the scan";
        const std::vector<ZORV_PZ_NesbinScanData>& scan = scanned.records;
        ASSERT_EQ(scan.size(), 96u);
        for (std::size_t row = 0; row < scan.size(); ++row) {
            EXPECT_EQ(scan[row].data[0] | scan[row].data[1] << 8, static_cast<int>(row));
            EXPECT_EQ(scan[row].data[2] | scan[row].data[3] << 8, 3) << "row " << row;
        }
        ZORV_PZ_NesbinScanData data{};
        EXPECT_EQ(ZORV_PZ_GetNesbinScanData(device, &data, 1000), ZORV_ResultCode_DataNotLoaded);
        ASSERT_EQ(ZORV_PZ_StartNesbinScan(device), ZORV_ResultCode_Success);
        const std::vector<ZORV_PZ_NesbinScanData> again = TrackingSimulationScanRecords(device, 2).records;
        EXPECT_EQ(ZORV_PZ_StopNesbinScan(device), ZORV_ResultCode_Success);
        ASSERT_EQ(again.size(), 2u);
        for (std::size_t row = 0; row < again.size(); ++row) {
            EXPECT_EQ(std::memcmp(again[row].data, scan[row].data, sizeof data.data), 0) << "row " << row;
        }
    }
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
}

}  // namespace
}  // namespace Corvelin::MotionControl
