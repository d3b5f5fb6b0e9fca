// The simulated compact inertial motor controllers end to end through the C
// interface on real simulated time (100 ms ticks): created and announced,
// opened, stepped, jogged, run and stopped, closed and removed, with every
// thread gone again.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "zorv_qv_native.h"
#include "support/openedsimulation.h"
#include "support/threadcensus.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

std::int64_t InertialSimulationPosition(std::uint32_t handle) {
    ZORV_StatusItem item{};
    EXPECT_EQ(ZORV_GetStatusItem(handle, ZORV_StatusItemId_Position, &item), ZORV_ResultCode_Success);
    return std::int64_t{item.value.integerValue};
}

struct InertialSimulationRow {
    const char* name;
    const char* description;
    const char* serialNumber;
    std::uint32_t deviceType;
    // The channel that moves: 0 for the device itself.
    std::uint8_t channel;
    const char* partNumber;
};

void PrintTo(const InertialSimulationRow& row, std::ostream* out) { *out << row.name; }

const InertialSimulationRow InertialSimulations[] = {
    {"SingleChannel", R"({"PartNumber": "OTTREA", "SerialNumber": 74000001})", "74000001", 24, 0, "OTTREA"},
    {"FourChannel", R"({"PartNumber": "OTTREB", "SerialNumber": 97000001})", "97000001", 26, 2, "OTTREB"},
};

class InertialSimulationThroughTheCInterfaceTest : public testing::TestWithParam<InertialSimulationRow> {};

TEST_P(InertialSimulationThroughTheCInterfaceTest, StepsJogsRunsAndStops) {
    const InertialSimulationRow& row = GetParam();
    const Testing::ThreadCensus threads;
    {
        Testing::OpenedSimulation product;
        ASSERT_NO_FATAL_FAILURE(product.Open(row.description, row.serialNumber));
        const std::uint32_t device = product.handle;
        ZORV_HardwareInfo info{};
        ASSERT_EQ(ZORV_GetHardwareInfo(device, &info, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(std::string(info.partNumber, 6), row.partNumber);
        EXPECT_EQ(std::to_string(info.serialNumber), row.serialNumber);
        std::uint32_t axis = device;
        if (row.channel != 0) {
            for (std::uint8_t number = 1; number <= 4; ++number) {
                std::uint32_t handle = 0;
                ASSERT_EQ(ZORV_GetChannel(device, number, &handle), ZORV_ResultCode_Success);
                if (number == row.channel) {
                    axis = handle;
                }
            }
        }
        ZORV_PZIM_DriveOperationsParams drive{};
        ASSERT_EQ(ZORV_PZIM_GetDriveOperationsParams(axis, &drive, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(+drive.maximumVoltage, 120u);
        EXPECT_EQ(+drive.stepRate, 500u);
        EXPECT_EQ(+drive.stepAcceleration, 10000u);

        // 50 steps a tick: about 2 s.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(ZORV_Move(axis, ZORV_MoveMode_Relative, 1000, 10000), ZORV_ResultCode_Success);
        EXPECT_GE(std::chrono::steady_clock::now() - started, 1500ms);
        EXPECT_EQ(ZORV_RequestStatus(axis, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(InertialSimulationPosition(axis), 1000);

        EXPECT_EQ(ZORV_Move(axis, ZORV_MoveMode_JogReverse, 0, 10000), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_RequestStatus(axis, 2000), ZORV_ResultCode_Success);
        EXPECT_EQ(InertialSimulationPosition(axis), 750);

        EXPECT_EQ(ZORV_Move(axis, ZORV_MoveMode_ContinuousForward, 0, 0), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_Stop(axis, ZORV_StopMode_Profiled, 5000), ZORV_ResultCode_Success);

        const ZORV_PZIM_PositionCounts zero{};
        EXPECT_EQ(ZORV_PZIM_SetPositionCounts(axis, &zero), ZORV_ResultCode_Success);
        // The completion's status shows the move from the zeroed position.
        EXPECT_EQ(ZORV_Move(axis, ZORV_MoveMode_Relative, 100, 10000), ZORV_ResultCode_Success);
        EXPECT_EQ(InertialSimulationPosition(axis), 100);
    }
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
}

INSTANTIATE_TEST_SUITE_P(Products, InertialSimulationThroughTheCInterfaceTest, testing::ValuesIn(InertialSimulations),
                         [](const testing::TestParamInfo<InertialSimulationRow>& each) {
                             return std::string(each.param.name);
                         });

// What one channel's thread met, in the order it met it.
struct InertialChannelRounds {
    std::vector<std::string> faults;
    int rounds = 0;
};

// Four application threads take, write and read back the four-channel
// controller's channels and read its unit at once, round after round. The simulated
// controller's responders see every channel's packets, each on the thread
// that wrote it; every read must come back with what its own channel was
// given.
TEST(InertialSimulationChannelsThroughTheCInterfaceTest, FourThreadsReadTheirOwnChannelsAtOnce) {
    constexpr const char* Description = R"({"PartNumber": "OTTREB", "SerialNumber": 97000003})";
    constexpr int Rounds = 2000;
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.Open(Description, "97000003"));
    const std::uint32_t device = product.handle;

    std::array<InertialChannelRounds, 4> met;
    {
        std::vector<std::jthread> threads;
        for (std::uint8_t channel = 1; channel <= met.size(); ++channel) {
            threads.emplace_back([device, channel, &outcome = met[channel - 1]] {
                for (int round = 0; round < Rounds; ++round) {
                    const std::string at =
                        "channel " + std::to_string(channel) + " round " + std::to_string(round) + ": ";
                    std::uint32_t handle = 0;
                    const ZORV_ResultCode taken = ZORV_GetChannel(device, channel, &handle);
                    if (taken != ZORV_ResultCode_Success) {
                        outcome.faults.push_back(at + "channel gave " + std::to_string(taken));
                        return;
                    }
                    // Each channel's own hundred, within the step rate's range.
                    const auto stepRate = static_cast<std::uint32_t>(100 * channel + round % 100);
                    const ZORV_PZIM_DriveOperationsParams given{110, stepRate, 1000};
                    ZORV_PZIM_DriveOperationsParams read{};
                    const ZORV_ResultCode set = ZORV_PZIM_SetDriveOperationsParams(handle, &given);
                    const ZORV_ResultCode got = ZORV_PZIM_GetDriveOperationsParams(handle, &read, 2000);
                    if (set != ZORV_ResultCode_Success || got != ZORV_ResultCode_Success) {
                        outcome.faults.push_back(at + "set gave " + std::to_string(set) + ", get " +
                                                 std::to_string(got));
                    } else if (read.stepRate != stepRate || read.maximumVoltage != 110) {
                        outcome.faults.push_back(at + "read step rate " + std::to_string(read.stepRate));
                    }
                    // A record of the unit, which answers every channel.
                    ZORV_PZIM_TesselChannelEnableMode enable = 0;
                    const ZORV_ResultCode unit = ZORV_PZIM_GetTesselChannelEnableMode(device, &enable, 2000);
                    if (unit != ZORV_ResultCode_Success) {
                        outcome.faults.push_back(at + "unit read gave " + std::to_string(unit));
                    }
                    ++outcome.rounds;
                }
            });
        }
    }
    for (const InertialChannelRounds& outcome : met) {
        EXPECT_EQ(outcome.rounds, Rounds);
        EXPECT_TRUE(outcome.faults.empty()) << testing::PrintToString(outcome.faults);
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl
