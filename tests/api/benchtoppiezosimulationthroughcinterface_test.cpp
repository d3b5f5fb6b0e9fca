// The simulated benchtop piezo controllers end to end through the C
// interface on real simulated time (100 ms ticks, status pushed): created
// and announced, opened, ramped, zeroed, switched to closed loop and their
// maximum voltage preset, closed and removed, with every thread gone again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/openedsimulation.h"
#include "support/threadcensus.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;

ZORV_StatusItem BenchtopPiezoSimItem(std::uint32_t handle, ZORV_StatusItemId id) {
    ZORV_StatusItem item{};
    EXPECT_EQ(ZORV_GetStatusItem(handle, id, &item), ZORV_ResultCode_Success);
    return item;
}

// Waits, push by push, until the status item shows `value`; false after
// `pushes` pushes without it.
bool BenchtopPiezoSimReaches(std::uint32_t handle, const CallbackRecorder& status, ZORV_StatusItemId id,
                             std::int64_t value, int pushes) {
    for (int push = 0; push <= pushes; ++push) {
        const std::size_t seen = status.NotificationCount(ZORV_NotificationId_StatusItemsChanged);
        if (std::int64_t{BenchtopPiezoSimItem(handle, id).value.integerValue} == value) {
            return true;
        }
        status.WaitForNotifications(ZORV_NotificationId_StatusItemsChanged, seen + 1, 2s);
    }
    return false;
}

std::vector<ZORV_DeviceInfo> BenchtopPiezoSimDeviceList() {
    std::uint16_t count = 0;
    EXPECT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    std::vector<ZORV_DeviceInfo> items(count);
    std::uint16_t copied = 0;
    if (count > 0) {
        EXPECT_EQ(ZORV_GetDeviceListItems(0, count, items.data(), &copied), ZORV_ResultCode_Success);
    }
    items.resize(copied);
    return items;
}

struct BenchtopPiezoSimRow {
    const char* name;
    const char* description;
    // Every device the simulation lists, by device string, with its type.
    std::map<std::string, std::uint32_t> listed;
    // Opened first and kept open beside the channel (null for none).
    const char* rack;
    const char* channel;
};

void PrintTo(const BenchtopPiezoSimRow& row, std::ostream* out) { *out << row.name; }

const BenchtopPiezoSimRow BenchtopPiezoSims[] = {
    {"SingleChannel", R"({"PartNumber": "YARRIA", "SerialNumber": 41000001})", {{"41000001", 2u}}, nullptr,
     "41000001"},
    {"RackBayThree",
     R"({"PartNumber": "YARRIC", "SerialNumber": 71000001, "Channels": [)"
     R"({"SerialNumber": 91000001, "BayNumber": 1}, {"SerialNumber": 91000002, "BayNumber": 2},)"
     R"({"SerialNumber": 91000003, "BayNumber": 3}]})",
     {{"71000001", 3u}, {"91000001", 4u}, {"91000002", 4u}, {"91000003", 4u}},
     "71000001",
     "91000003"},
};

class BenchtopPiezoSimThroughTheCInterfaceTest : public testing::TestWithParam<BenchtopPiezoSimRow> {};

TEST_P(BenchtopPiezoSimThroughTheCInterfaceTest, RampsZeroesSwitchesTheLoopAndPresetsTheVoltage) {
    const BenchtopPiezoSimRow& row = GetParam();
    const Testing::ThreadCensus threads;
    {
        // Outlives the library: a push may still be on its way as the
        // channel closes.
        CallbackRecorder status;
        Testing::OpenedSimulation product;
        ASSERT_NO_FATAL_FAILURE(product.Create(row.description));
        ASSERT_TRUE(product.changes.WaitForDeviceListChanges(row.listed.size(), 60s));
        std::map<std::string, std::uint32_t> listed;
        for (const ZORV_DeviceInfo& info : BenchtopPiezoSimDeviceList()) {
            listed[info.device] = info.deviceType;
        }
        EXPECT_EQ(listed, row.listed);

        std::uint32_t rack = 0;
        if (row.rack != nullptr) {
            ASSERT_NO_FATAL_FAILURE(product.OpenDevice(row.rack, rack));
        }
        std::uint32_t channel = 0;
        ASSERT_NO_FATAL_FAILURE(product.OpenDevice(row.channel, channel));
        ASSERT_EQ(ZORV_RegisterNotificationHandler(channel, &CallbackRecorder::OnNotification, status.UserData()),
                  ZORV_ResultCode_Success);
        if (rack != 0) {
            ZORV_HardwareInfo info{};
            ASSERT_EQ(ZORV_GetHardwareInfo(rack, &info, 2000), ZORV_ResultCode_Success);
            EXPECT_EQ(std::string(info.partNumber, 6), "YARRIC");
            EXPECT_EQ(+info.numberOfChannels, 3u);
        }

        // Full scale in three ticks.
        EXPECT_EQ(ZORV_PZ_SetOutputVoltage(channel, 32767), ZORV_ResultCode_Success);
        EXPECT_TRUE(BenchtopPiezoSimReaches(channel, status, ZORV_StatusItemId_OutputVoltage, 32767, 6));
        std::int16_t voltage = 0;
        EXPECT_EQ(ZORV_PZ_GetOutputVoltage(channel, &voltage, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(voltage, 32767);

        // Zeroing takes ten ticks.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(ZORV_PZ_SetZero(channel, 5000), ZORV_ResultCode_Success);
        EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms);
        EXPECT_NE(BenchtopPiezoSimItem(channel, ZORV_StatusItemId_Zeroed).value.booleanValue, 0);

        EXPECT_EQ(ZORV_PZ_SetPositionControlMode(channel, 2, 10000), ZORV_ResultCode_Success);
        EXPECT_TRUE(BenchtopPiezoSimReaches(channel, status, ZORV_StatusItemId_ClosedLoopPositionControl, 1, 6));
        ZORV_PZ_PositionControlMode mode = 0;
        EXPECT_EQ(ZORV_PZ_GetPositionControlMode(channel, &mode, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(+mode, 2u);
        // In closed loop the channel takes a position target.
        EXPECT_EQ(ZORV_PZ_SetPosition(channel, 10000), ZORV_ResultCode_Success);
        std::int16_t position = 0;
        for (int attempt = 0; attempt < 20 && position != 10000; ++attempt) {
            const std::size_t seen = status.NotificationCount(ZORV_NotificationId_StatusItemsChanged);
            EXPECT_EQ(ZORV_PZ_GetPosition(channel, &position, 2000), ZORV_ResultCode_Success);
            if (position != 10000) {
                status.WaitForNotifications(ZORV_NotificationId_StatusItemsChanged, seen + 1, 2s);
            }
        }
        EXPECT_EQ(position, 10000);

        EXPECT_EQ(ZORV_PZ_SetMaxOutputVoltage(channel, 760), ZORV_ResultCode_Success);
        ZORV_PZ_MaxOutputVoltageParams maximum{};
        EXPECT_EQ(ZORV_PZ_GetMaxOutputVoltageParams(channel, &maximum, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(+maximum.voltageRange, 1000u);

        // Last: the channel is busy zeroing for a second after this.
        EXPECT_EQ(ZORV_PZ_SetZero(channel, 300), ZORV_ResultCode_Timeout);
    }
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
}

INSTANTIATE_TEST_SUITE_P(Products, BenchtopPiezoSimThroughTheCInterfaceTest, testing::ValuesIn(BenchtopPiezoSims),
                         [](const testing::TestParamInfo<BenchtopPiezoSimRow>& each) {
                             return std::string(each.param.name);
                         });

}  // namespace
}  // namespace Corvelin::MotionControl
