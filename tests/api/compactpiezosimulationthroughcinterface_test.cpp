// The simulated compact piezo controller with strain-gauge reader end to end
// through the C interface, on the library's own timers: created and listed,
// opened (its connected product and its ranges learnt from the unit),
// enabled and zeroed, its pushed status read, closed and removed, and every
// thread gone again. Beside it, the status request of every simulated piezo
// and tracking controller in the modes that switch the pushed updates off.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "zorv_qv_native.h"
#include "support/openedsimulation.h"
#include "support/threadcensus.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

constexpr const char* StrainGaugeTwin = R"({"PartNumber": "PREWEA", "SerialNumber": 113000001})";

TEST(CompactPiezoSimulationThroughTheCInterfaceTest, OpensEnablesAndZeroesItsSimulatedTwin) {
    const Testing::ThreadCensus threads;
    {
        Testing::OpenedSimulation product;
        ASSERT_NO_FATAL_FAILURE(product.Create(StrainGaugeTwin));
        ASSERT_TRUE(product.changes.WaitForDeviceListChanges(1, 1min));
        std::uint16_t listed = 0;
        ASSERT_EQ(ZORV_GetDeviceListItemCount(&listed), ZORV_ResultCode_Success);
        ASSERT_EQ(listed, 1u);
        ZORV_DeviceInfo entry{};
        std::uint16_t copied = 0;
        ASSERT_EQ(ZORV_GetDeviceListItems(0, 1, &entry, &copied), ZORV_ResultCode_Success);
        EXPECT_EQ(+entry.deviceType, 17);
        EXPECT_STREQ(entry.partNumber, "PREWEA");

        std::uint32_t device = 0;
        ASSERT_NO_FATAL_FAILURE(product.OpenDevice("113000001", device));
        char stage[32] = {};
        ASSERT_EQ(ZORV_GetConnectedProduct(device, stage, sizeof(stage)), ZORV_ResultCode_Success);
        EXPECT_STREQ(stage, "YESSIA");
        // The open set the converter from the unit's I/O settings (voltage
        // limit 75 V) and its travel: full scale is the limit and the travel.
        double physical = 0;
        ZORV_Unit unit = 0;
        ASSERT_EQ(ZORV_ConvertFromDeviceToPhysical(device, ZORV_ScaleType_Voltage, 32767, &physical, &unit),
                  ZORV_ResultCode_Success);
        EXPECT_DOUBLE_EQ(physical, 75.0);
        ASSERT_EQ(ZORV_ConvertFromDeviceToPhysical(device, ZORV_ScaleType_Distance, 32767, &physical, &unit),
                  ZORV_ResultCode_Success);
        EXPECT_DOUBLE_EQ(physical, 7.5);

        // It starts disabled; once enabled, a zero runs to its end.
        ZORV_EnableState enabled = 0;
        ASSERT_EQ(ZORV_GetEnableState(device, &enabled, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(enabled, 2);
        EXPECT_EQ(ZORV_SetEnableState(device, 1, ZORV_NoWait), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_PZ_SetZero(device, 5000), ZORV_ResultCode_Success);
        ZORV_StatusItem zeroed{};
        ASSERT_EQ(ZORV_GetStatusItem(device, ZORV_StatusItemId_Zeroed, &zeroed), ZORV_ResultCode_Success);
        EXPECT_NE(zeroed.value.booleanValue, 0);
        // The status the unit pushes: enabled and zeroed, the output at 0.
        ZORV_PZ_Status status{};
        ASSERT_EQ(ZORV_PZ_GetStatus(device, &status, ZORV_NoWait), ZORV_ResultCode_Success);
        EXPECT_EQ(std::uint32_t{status.statusBits}, 0x80000010u);
        EXPECT_EQ(+status.outputVoltage, 0);
    }
    // A stream let go is destroyed on a thread of its own a moment after
    // the close returns: its threads are waited for, bounded.
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
}

// A simulated piezo or tracking controller answers a status request in every
// status mode, as its controller does: with the pushed updates switched off
// (manual or automatic polling) a status request still comes back within
// its wait.
struct StatusModeTwinRow {
    const char* name;
    const char* description;
    const char* device;
};

void PrintTo(const StatusModeTwinRow& row, std::ostream* out) { *out << row.name; }

// The twins whose devices send a status request (the benchtop piezo
// controllers take their status from the pushes alone).
const StatusModeTwinRow StatusModeTwins[] = {
    {"StrainGaugePiezo", R"({"PartNumber": "PREWEA", "SerialNumber": 113000021})", "113000021"},
    {"Tracking", R"({"PartNumber": "NESBIA", "SerialNumber": 57000021})", "57000021"},
};

class StatusModesThroughTheCInterfaceTest : public testing::TestWithParam<StatusModeTwinRow> {};

TEST_P(StatusModesThroughTheCInterfaceTest, AStatusRequestIsAnsweredWithUpdatesSwitchedOff) {
    const StatusModeTwinRow& row = GetParam();
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.Open(row.description, row.device));
    const std::uint32_t device = product.handle;
    EXPECT_EQ(ZORV_RequestStatus(device, 2000), ZORV_ResultCode_Success) << "updates pushed";
    for (const ZORV_OperatingMode mode : {ZORV_OperatingMode_ManualStatusPolling,
                                          ZORV_OperatingMode_AutomaticStatusPolling}) {
        SCOPED_TRACE(testing::Message() << "status mode " << mode);
        ASSERT_EQ(ZORV_SetStatusMode(device, mode), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_RequestStatus(device, 2000), ZORV_ResultCode_Success);
    }
}

INSTANTIATE_TEST_SUITE_P(Twins, StatusModesThroughTheCInterfaceTest, testing::ValuesIn(StatusModeTwins),
                         [](const testing::TestParamInfo<StatusModeTwinRow>& each) {
                             return std::string(each.param.name);
                         });

}  // namespace
}  // namespace Corvelin::MotionControl
