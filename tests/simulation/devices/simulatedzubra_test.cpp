/*
 * Checks the simulated ZUBRA controller from its data upwards: first the stage table, then the
 * channel state store built from one stage and a hardware record, then the whole controller. The
 * store tests set a value through one setter and read it back through another getter, because
 * several getters derive their result from shared state such as the status bits. Tests that need
 * an unusual stage change a local copy of a table entry. Expected numbers are written out as
 * literals, so a change to the table or the store rules must be repeated here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "simulation/connectedproducts/simulatedzubrastages.h"
#include "simulation/devices/simulatedpiezoinertialmotorchannelstatestore.h"
#include "simulation/devices/simulatedzubra.h"
#include "simulation/devices/simulatedzubraconstants.h"
#include "simulation/simulatedmanualticksource.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

namespace ZubrTestStages = ConnectedProducts::SimulatedZubrAStages;

ZORV_HardwareInfo ZubrTestHardware() { return SimulatedZubrAConstants::HardwareInfo.ToRecord(112000001); }

// The rows pin literal values per stage; the second loop then checks what the whole table has in
// common.
TEST(SimulatedZubrAStagesTest, StagesCarryTheirTableValues) {
    struct Row {
        std::string_view key;
        std::uint32_t countsPerUnit;
        std::int32_t maxPosition;
        std::uint32_t maxVelocity;
        std::uint32_t closedLoopMaxVelocity;
        std::int32_t openLoopPreset;
    };
    const Row rows[] = {
        {"FYRA", 1000000, 10000000, 10000000, 20000000, 20000},
        {"FYRD", 1000000, 2500000, 8000000, 800000, 20000},
        {"FYRGG", 40000, 144000000, 1200000, 20000000, 800000},
        {"FYRGH", 1000000, 2250000, 1000000, 20000000, 20000},
        {"PZIMOpenLoop", 0, 2500000, 10000000, 800000, 20000},
    };
    for (const Row& row : rows) {
        const ConnectedProducts::SimulatedZubrAStage* stage = ZubrTestStages::Find(row.key);
        ASSERT_NE(stage, nullptr) << row.key;
        // The record is copied, and the unary plus below turns each field into a temporary, so the
        // macros take a reference to that and not to a field inside the record.
        const ZORV_StageAxisParams axis = stage->stageAxis;
        EXPECT_EQ(+axis.countsPerUnit, row.countsPerUnit) << row.key;
        EXPECT_EQ(+axis.maxPosition, row.maxPosition) << row.key;
        // The table gives a travel that is symmetric about zero, so one column covers both limits:
        // FYRA runs from -10000000 to 10000000.
        EXPECT_EQ(+axis.minPosition, -row.maxPosition) << row.key;
        EXPECT_EQ(+axis.maxVelocity, row.maxVelocity) << row.key;
        EXPECT_EQ(+stage->closedLoop.maxVelocity, row.closedLoopMaxVelocity) << row.key;
        EXPECT_EQ(+stage->openLoopMove.presetOpenLoopPosition, row.openLoopPreset) << row.key;
    }
    for (const ConnectedProducts::SimulatedZubrAStage* stage : ZubrTestStages::All) {
        EXPECT_FALSE(stage->hasRotaryActuator);
        EXPECT_EQ(stage->maxPosition, 20.0);
        // The zero-filled buffer makes the comparison cover the padding too: FYRA must be four
        // letters followed by twelve zero bytes, with nothing left over behind the name.
        char expected[16] = {};
        std::memcpy(expected, stage->partNumber.data(), stage->partNumber.size());
        EXPECT_EQ(std::memcmp(stage->stageAxis.partNumber, expected, sizeof(expected)), 0) << stage->partNumber;
        const ZORV_PZIM_EthernetParams ethernet = stage->ethernet;
        EXPECT_EQ(+ethernet.ipv4AddressAssignmentMode, 0);
        EXPECT_EQ(ethernet.ipv4Address[3], 10);
        EXPECT_EQ(ethernet.ipv4SubnetMask[0], 255);
        EXPECT_EQ(ethernet.ipv4GatewayAddress[3], 1);
    }
    // The lookup is exact: an empty key, lower case and a leading blank each give null instead of
    // a near match.
    for (const char* unknown : {"", "fyra", " FYRGB"}) {
        EXPECT_EQ(ZubrTestStages::Find(unknown), nullptr) << '"' << unknown << '"';
    }
}

TEST(SimulatedPiezoInertialMotorChannelStateStoreTest, StartsEnabledInOpenLoopWithItsHardwareRecord) {
    SimulatedPiezoInertialMotorChannelStateStore store(ZubrTestStages::FyrA, ZubrTestHardware());
    EXPECT_EQ(+store.GetChannelEnableState(), 1);
    const ZORV_PZIM_Status status = store.GetPiezoInertialMotorStatus();
    EXPECT_EQ(+status.position, 0);
    // 0xA0000000 is 0x80000000 plus 0x20000000. The next test shows that only the first of these
    // bits follows the enable state.
    EXPECT_EQ(+status.statusBits, 0xA0000000u);
    EXPECT_EQ(+store.GetPiezoStatus().statusBits, 0xA0000000u);
    EXPECT_EQ(+store.GetPositionControlMode(), 1);
    const ZORV_HardwareInfo info = store.GetHardwareInfo();
    EXPECT_EQ(std::string(info.partNumber, 5), "ZUBRA");
    EXPECT_EQ(+info.hardwareType, 18);
    EXPECT_EQ(+info.serialNumber, 112000001u);
    EXPECT_EQ(+info.hardwareVersion, 2);
    EXPECT_EQ(+info.numberOfChannels, 1);
    EXPECT_EQ(+store.GetMaxPosition(), 20);
}

TEST(SimulatedPiezoInertialMotorChannelStateStoreTest, DerivedValuesFollowTheStoreRules) {
    SimulatedPiezoInertialMotorChannelStateStore store(ZubrTestStages::FyrA, ZubrTestHardware());
    // State 2 clears 0x80000000 and leaves 0x20000000; state 1 sets it again. The enable state and
    // the status word must therefore stay in step.
    store.SetChannelEnableState(2);
    EXPECT_EQ(+store.GetPiezoInertialMotorStatus().statusBits, 0x20000000u);
    EXPECT_EQ(+store.GetChannelEnableState(), 2);
    store.SetChannelEnableState(1);
    EXPECT_EQ(+store.GetPiezoInertialMotorStatus().statusBits, 0xA0000000u);

    // The counter of 7 is planted here because the universal status set below does not write it,
    // so it has to survive while position 5 gives way to 40.
    store.SetPiezoInertialMotorStatus({5, 7, 0});
    ZORV_UniversalStatus universal{};
    universal.position = 40;
    universal.statusBits = 0x2400;
    store.SetUniversalStatus(universal);
    const ZORV_PZIM_Status status = store.GetPiezoInertialMotorStatus();
    EXPECT_EQ(+status.position, 40);
    EXPECT_EQ(+status.counter, 7);
    // Of 0x2400 only 0x400 arrives; 0x2000 is dropped on the way into the piezo status.
    EXPECT_EQ(+status.statusBits, 0x400u);
    EXPECT_EQ(+store.GetCurrentPosition(), 40);

    // Only the travel changes, and never beyond the stage's own.
    ZORV_StageAxisParams wider{};
    // Twice the stage's own 10000000, so the store has to cut it back, while the minimum of -5000
    // lies inside the travel and is taken as given. The counts per unit and the blank part number
    // are ignored.
    wider.maxPosition = 20000000;
    wider.minPosition = -5000;
    wider.countsPerUnit = 7;
    store.SetStageAxisParams(wider);
    ZORV_StageAxisParams axis = store.GetStageAxisParams();
    EXPECT_EQ(+axis.maxPosition, 10000000);
    EXPECT_EQ(+axis.minPosition, -5000);
    EXPECT_EQ(+axis.countsPerUnit, 1000000u);
    EXPECT_EQ(std::string(axis.partNumber), "FYRA");
}

// The negative row tells truncation from rounding down: -3.9 becomes -3, where a floor would give
// -4.
TEST(SimulatedPiezoInertialMotorChannelStateStoreTest, MaxPositionTruncatesTowardZero) {
    for (const auto& [given, stored] : {std::pair{20.7, 20}, std::pair{-3.9, -3}}) {
        // Works on a copy, so the shared table entry keeps its value for the other tests.
        ConnectedProducts::SimulatedZubrAStage stage = ZubrTestStages::FyrA;
        stage.maxPosition = given;
        SimulatedPiezoInertialMotorChannelStateStore store(stage, ZubrTestHardware());
        EXPECT_EQ(+store.GetMaxPosition(), stored) << given;
    }
}

// With a travel of 1000, a gain of 0.5 gives 500, and a gain of 1 with an offset of 10000 gives
// 1000 plus another 1000. A gain that is not finite gives 0, while a finite result outside 32
// bits, such as 10000000 times 3.0e10, stops at the nearest limit.
TEST(SimulatedPiezoInertialMotorChannelStateStoreTest, TriggerTargetScalesTheTravelAndNeverOverflows) {
    struct Row {
        std::int32_t maxPosition;
        float gain;
        std::int32_t offset;
        std::int32_t target;
    };
    const Row rows[] = {
        {1000, 0.5F, 0, 500},
        {1000, 1.0F, 10000, 2000},
        {1000, std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {1000, std::numeric_limits<float>::infinity(), 0, 0},
        {10000000, 3.0e10F, 0, std::numeric_limits<std::int32_t>::max()},
        {10000000, -3.0e10F, 0, std::numeric_limits<std::int32_t>::min()},
    };
    for (const Row& row : rows) {
        ConnectedProducts::SimulatedZubrAStage stage = ZubrTestStages::FyrA;
        stage.stageAxis.maxPosition = row.maxPosition;
        SimulatedPiezoInertialMotorChannelStateStore store(stage, ZubrTestHardware());
        // Reads the record first and changes two fields, so the other trigger settings keep their
        // defaults.
        ZORV_PZIM_ExternalTriggerParams trigger = store.GetExternalTriggerParams();
        trigger.analogInGain = row.gain;
        trigger.analogInOffset = row.offset;
        store.SetExternalTriggerParams(trigger);
        EXPECT_EQ(+store.GetTriggerTargetPosition(), row.target) << row.gain;
    }
}

// Building the controller must not start a ticker; the count is read before anything has been
// asked of it.
TEST(SimulatedZubrATest, AnIdleControllerWakesNoTicker) {
    auto ticks = std::make_shared<SimulatedManualTickSource>();
    SimulatedZubrA controller(112000001, ZubrTestStages::FyrD, ticks);
    EXPECT_EQ(ticks->AwakeCount(), 0u);
    EXPECT_EQ(+controller.Store().GetStageAxisParams().maxPosition, 2500000);
    // Pins the size of the responder table, so adding or removing a row has to be matched here.
    EXPECT_EQ(SimulatedZubrA::ResponderRows().size(), 26u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
