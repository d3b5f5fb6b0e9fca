// The simulated three-axis inertial stage controller end to end through the
// C interface on real simulated time (100 ms ticks): created with a stage on
// each axis, opened, one axis homed while the others hold, and one
// synchronised move over the three axes played back; the main unit's
// settings in its order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "zorv_qv_native.h"
#include "support/openedsimulation.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

std::int64_t ThreeAxisPosition(std::uint32_t axis) {
    EXPECT_EQ(ZORV_RequestStatus(axis, 2000), ZORV_ResultCode_Success);
    ZORV_StatusItem item{};
    EXPECT_EQ(ZORV_GetStatusItem(axis, ZORV_StatusItemId_Position, &item), ZORV_ResultCode_Success);
    return std::int64_t{item.value.integerValue};
}

// Polls the axis's position until it reads `target` or a minute has passed.
bool ThreeAxisReaches(std::uint32_t axis, std::int64_t target) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ThreeAxisPosition(axis) == target) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST(ThreeAxisInertialSimulationThroughTheCInterfaceTest, HomesOneAxisAndPlaysASynchronisedMove) {
    constexpr const char* ThreeAxisTwin =
        R"({"PartNumber": "ZUBRB", "SerialNumber": 129000001, "Channels": [)"
        R"({"ActuatorType": "FYRA"}, {"ActuatorType": "FYRD"}, {"ActuatorType": "FYRGH"}]})";
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.Open(ThreeAxisTwin, "129000001"));
    const std::uint32_t device = product.handle;
    ZORV_HardwareInfo info{};
    ASSERT_EQ(ZORV_GetHardwareInfo(device, &info, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(std::string(info.partNumber, 5), "ZUBRB");
    EXPECT_EQ(+info.numberOfChannels, 3);
    std::uint32_t axes[3] = {};
    for (std::uint8_t n = 1; n <= 3; ++n) {
        ASSERT_EQ(ZORV_GetChannel(device, n, &axes[n - 1]), ZORV_ResultCode_Success) << +n;
    }

    // Each axis to its programmed open-loop position, then axis 2 home.
    const ZORV_PZIM_OpenLoopMoveParams preset{1000};
    for (const std::uint32_t axis : axes) {
        ASSERT_EQ(ZORV_PZIM_SetOpenLoopMoveParams(axis, &preset), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_Move(axis, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, 10000), ZORV_ResultCode_Success);
        EXPECT_EQ(ThreeAxisPosition(axis), 1000);
    }
    EXPECT_EQ(ZORV_Home(axes[1], 10000), ZORV_ResultCode_Success);
    EXPECT_EQ(ThreeAxisPosition(axes[1]), 0);
    EXPECT_EQ(ThreeAxisPosition(axes[0]), 1000);
    EXPECT_EQ(ThreeAxisPosition(axes[2]), 1000);

    // Two rows of about 100 ms each over axes 1-3 (mask 0x7).
    const std::uint32_t points[] = {977, 100, 200, 300, 977, 400, 500, 600};
    const ZORV_MoveSyncArray array{0, 0x7, 2, 0, points};
    ASSERT_EQ(ZORV_SetMoveSyncArray(device, &array), ZORV_ResultCode_Success);
    const ZORV_MoveSyncParams params{};
    ASSERT_EQ(ZORV_SetMoveSyncParams(device, &params), ZORV_ResultCode_Success);
    const ZORV_MoveSyncStartParams start{};
    ASSERT_EQ(ZORV_MoveSyncStart(device, &start), ZORV_ResultCode_Success);
    EXPECT_TRUE(ThreeAxisReaches(axes[0], 400));
    EXPECT_TRUE(ThreeAxisReaches(axes[1], 500));
    EXPECT_TRUE(ThreeAxisReaches(axes[2], 600));
}

// The main unit lists the synchronised moves' settings (the array's, then
// the start's) before the Ethernet set-up, though it loads the Ethernet
// set-up first.
TEST(ThreeAxisInertialSimulationThroughTheCInterfaceTest, TheMainUnitListsTheSynchronisedMovesBeforeTheNetwork) {
    constexpr const char* ThreeAxisTwin =
        R"({"PartNumber": "ZUBRB", "SerialNumber": 129000002, "Channels": [)"
        R"({"ActuatorType": "FYRA"}, {"ActuatorType": "FYRD"}, {"ActuatorType": "FYRGH"}]})";
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.Open(ThreeAxisTwin, "129000002"));
    const std::uint32_t device = product.handle;

    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetSettingCount(device, &count), ZORV_ResultCode_Success);
    std::vector<ZORV_Setting> settings(count);
    std::uint16_t copied = 0;
    ASSERT_EQ(ZORV_GetSettings(device, 0, count, settings.data(), &copied), ZORV_ResultCode_Success);
    std::vector<std::string> names;
    for (std::uint16_t i = 0; i < copied; ++i) {
        names.emplace_back(settings[i].name);
    }
    EXPECT_THAT(names, ::testing::ElementsAre("move.timePositionsArraysMaxEntryCount",
                                              "move.numberOfTimePositionsArrays", "move.updateInterval",
                                              "network.ipv4AddressAssignmentMode", "network.ipv4Address",
                                              "network.ipv4SubnetMask", "network.ipv4GatewayAddress"));
}

}  // namespace
}  // namespace Corvelin::MotionControl
