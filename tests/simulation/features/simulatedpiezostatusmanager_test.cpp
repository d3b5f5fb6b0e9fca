/*
 * Drives the simulated piezo engine one tick at a time and checks what it leaves in the store. A
 * request to move or to zero waits in the engine until a tick runs it, while a mode change is
 * written at once. The fixture hands one store to the engine as both its status store and its mode
 * store, so tests read results there and can also overwrite them behind the engine's back. An idle
 * engine does not count as awake in the tick source, which is how tests see that an action has
 * ended.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "simulation/features/piezo/simulatedpiezostatusmanager.h"
#include "simulation/simulatedmanualticksource.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {
namespace {

constexpr std::uint32_t PzEngineTestEnabled = 0x80000000U;
constexpr std::uint32_t PzEngineTestClosedLoop = 0x400U;
constexpr std::uint32_t PzEngineTestZeroed = 0x10U;
constexpr std::uint32_t PzEngineTestZeroing = 0x20U;
// A bit the engine has no part in; tests expect it to come through moves and refused requests
// unchanged.
constexpr std::uint32_t PzEngineTestOther = 0x1000U;

// The lock comes first among the bases because bases are built in that order and both slots take
// its storeMutex in their constructors.
class PzEngineTestStore : private SimulatedStoreLock,
                          public SimulatedPiezoStatusStoreSlot,
                          public SimulatedPositionControlModeStoreSlot {
public:
    explicit PzEngineTestStore(std::uint32_t bits)
        : SimulatedPiezoStatusStoreSlot(storeMutex, ZORV_PZ_Status{0, 0, bits}),
          SimulatedPositionControlModeStoreSlot(storeMutex, 1) {}
};

class PzEngineTest : public ::testing::Test {
protected:
    // The default argument makes this a default constructor, which TEST_F needs to create the
    // fixture.
    explicit PzEngineTest(std::uint32_t bits = PzEngineTestEnabled | PzEngineTestOther) : store(bits) {}

    ZORV_PZ_Status Status() { return store.GetPiezoStatus(); }
    void SetBits(std::uint32_t bits) {
        ZORV_PZ_Status status = Status();
        status.statusBits = bits;
        store.SetPiezoStatus(status);
    }
    // Output voltages after each of count ticks.
    std::vector<std::int16_t> Outputs(std::size_t count) {
        std::vector<std::int16_t> outputs;
        for (std::size_t i = 0; i < count; ++i) {
            ticks.Tick();
            outputs.push_back(Status().outputVoltage);
        }
        return outputs;
    }

    PzEngineTest(const PzEngineTest&) = delete;
    PzEngineTest& operator=(const PzEngineTest&) = delete;
    ~PzEngineTest() override = default;

    PzEngineTestStore store;
    SimulatedManualTickSource ticks;
    // Declared last, so it is built after the store and the tick source it is given and destroyed
    // before them.
    SimulatedPiezoStatusManager engine{store, store, ticks};
};

TEST_F(PzEngineTest, IdleEngineSleepsAndMovesInBoundedSteps) {
    EXPECT_EQ(ticks.AwakeCount(), 0U);
    engine.SetOutputVoltage(32767);
    // One tick moves the output by at most 16383: 0 + 16383 = 16383, then 32766, and the third
    // step covers the remaining 1.
    EXPECT_EQ(Outputs(3), (std::vector<std::int16_t>{16383, 32766, 32767}));
    EXPECT_EQ(+Status().position, 32767);
    EXPECT_EQ(+Status().statusBits, PzEngineTestEnabled | PzEngineTestOther);
    EXPECT_EQ(ticks.AwakeCount(), 0U);
}

TEST_F(PzEngineTest, TargetsBelowTheLowestOutputAreRaised) {
    struct Case {
        std::int16_t request;
        std::int16_t expected;
    };
    // Requests under -4206 end at -4206, while -4205, just above that bound, is kept as it is.
    for (const Case& c : {Case{-10000, -4206}, Case{-4206, -4206}, Case{-4205, -4205}, Case{-32768, -4206}}) {
        engine.SetOutputVoltage(c.request);
        ticks.Tick(5);
        EXPECT_EQ(+Status().outputVoltage, c.expected) << c.request;
        EXPECT_EQ(+Status().position, c.expected) << c.request;
    }
    // From the lowest output a full-scale target takes three steps.
    engine.SetOutputVoltage(-4206);
    ticks.Tick(5);
    engine.SetTargetPosition(32767);
    // -4206 + 16383 = 12177, + 16383 = 28560, and the remaining 4207 fits in the third step.
    EXPECT_EQ(Outputs(3), (std::vector<std::int16_t>{12177, 28560, 32767}));
}

TEST_F(PzEngineTest, ZeroingRaisesZeroingForNineTicksThenZeroed) {
    engine.SetOutputVoltage(32767);
    ticks.Tick(3);
    engine.SetZero();
    for (int tick = 1; tick <= 10; ++tick) {
        ticks.Tick();
        const ZORV_PZ_Status status = Status();
        if (tick <= 3) {
            // Zeroing walks down by the same step: 32767 - 16383 = 16384, - 16383 = 1, then 0.
            const std::int16_t expected[] = {16384, 1, 0};
            EXPECT_EQ(+status.outputVoltage, expected[tick - 1]) << tick;
        } else {
            EXPECT_EQ(+status.outputVoltage, 0) << tick;
        }
        // The output is at 0 from tick 3 on, yet Zeroed replaces Zeroing only at tick 10, so
        // reaching 0 does not end the action by itself.
        const bool done = tick == 10;
        EXPECT_EQ((status.statusBits & PzEngineTestZeroing) != 0, !done) << tick;
        EXPECT_EQ((status.statusBits & PzEngineTestZeroed) != 0, done) << tick;
    }
    EXPECT_EQ(ticks.AwakeCount(), 0U);
}

TEST_F(PzEngineTest, RunningActionRefusesZeroAndModeButTakesAMoveInItsLoop) {
    engine.SetZero();
    // This tick starts the zeroing, so the engine is busy when the mode request arrives. An idle,
    // enabled engine takes the same request.
    ticks.Tick();
    engine.RequestSetPositionControlMode(2);
    EXPECT_EQ(Status().statusBits & PzEngineTestClosedLoop, 0U);
    EXPECT_EQ(store.GetPositionControlMode(), 1);
    // An open-loop voltage replaces the zeroing; the bits it set stay.
    engine.SetOutputVoltage(1000);
    ticks.Tick();
    EXPECT_EQ(+Status().outputVoltage, 1000);
    EXPECT_EQ(Status().statusBits & PzEngineTestZeroing, PzEngineTestZeroing);
    EXPECT_EQ(ticks.AwakeCount(), 0U);
}

TEST_F(PzEngineTest, OnlyTheLaterOfTwoRequestsInOnePeriodRuns) {
    engine.SetOutputVoltage(2000);
    engine.SetOutputVoltage(3000);
    // Both voltages are within one step of 0, so if the first request had run, this tick would
    // show 2000.
    ticks.Tick();
    EXPECT_EQ(+Status().outputVoltage, 3000);
    engine.SetOutputVoltage(5000);
    engine.SetZero();  // the engine is idle, so the zero replaces the waiting move
    // A zeroing takes ten ticks, so twelve are enough to see it finish.
    ticks.Tick(12);
    EXPECT_EQ(Status().statusBits & PzEngineTestZeroed, PzEngineTestZeroed);
    EXPECT_EQ(+Status().outputVoltage, 0);
}

TEST_F(PzEngineTest, ModeChangeSetsTheLoopBitAndWritesTheOutputAtOnce) {
    engine.SetOutputVoltage(1234);
    ticks.Tick();
    struct Case {
        ZORV_PZ_PositionControlMode mode;
        bool closed;
    };
    for (const Case& c : {Case{2, true}, Case{1, false}, Case{4, true}, Case{3, false}}) {
        ZORV_PZ_Status status = Status();
        // The stored values are spoiled first. Reading 1234 from both fields afterwards shows that
        // the engine wrote its own output there, with no tick in between.
        status.outputVoltage = 7;
        status.position = 9;
        store.SetPiezoStatus(status);
        engine.RequestSetPositionControlMode(c.mode);
        EXPECT_EQ((Status().statusBits & PzEngineTestClosedLoop) != 0, c.closed) << int{c.mode};
        EXPECT_EQ(+Status().outputVoltage, 1234);
        EXPECT_EQ(+Status().position, 1234);
        EXPECT_EQ(store.GetPositionControlMode(), c.mode);
        EXPECT_EQ(ticks.AwakeCount(), 0U);
    }
}

TEST_F(PzEngineTest, DisabledChannelTakesOnlyAMoveInItsLoop) {
    SetBits(PzEngineTestOther);
    engine.SetZero();
    engine.RequestSetPositionControlMode(2);
    // Tick returns 0 here because neither refused request woke the engine.
    EXPECT_EQ(ticks.Tick(5), 0U);
    EXPECT_EQ(+Status().statusBits, PzEngineTestOther);
    EXPECT_EQ(store.GetPositionControlMode(), 1);

    // The enabled bit makes the difference: with it set, the same call is taken in open loop, as
    // in the test of the lowest output.
    engine.SetTargetPosition(500);  // open loop: refused
    EXPECT_EQ(ticks.Tick(5), 0U);
    engine.SetOutputVoltage(600);
    ticks.Tick();
    EXPECT_EQ(+Status().outputVoltage, 600);

    SetBits(PzEngineTestOther | PzEngineTestClosedLoop);
    engine.SetOutputVoltage(700);  // closed loop: refused
    EXPECT_EQ(ticks.Tick(5), 0U);
    engine.SetTargetPosition(800);
    ticks.Tick();
    EXPECT_EQ(+Status().position, 800);
}

TEST_F(PzEngineTest, UnfinishedActionEndsAfterTwoMinutes) {
    // Something else keeps the stored output at the target while the
    // engine's own output differs, so the move never reaches its end.
    auto pin = [this] {
        ZORV_PZ_Status status = Status();
        status.outputVoltage = 5000;
        store.SetPiezoStatus(status);
    };
    pin();
    engine.SetOutputVoltage(5000);
    // For 1200 ticks, which are two minutes at 100 ms each, the engine has to stay awake. The
    // stored output is pinned again before each tick, and the tick after the loop ends the action.
    for (int tick = 1; tick <= 1200; ++tick) {
        pin();
        ASSERT_EQ(ticks.Tick(), 1U) << tick;
    }
    pin();
    ticks.Tick();
    EXPECT_EQ(ticks.AwakeCount(), 0U);
    EXPECT_EQ(ticks.Tick(), 0U);
}

TEST(PzEngineLifetimeTest, NoTickAfterDestructionAndTheStoreKeepsTheLastStatus) {
    // Built without the fixture, whose engine would live until the end of the test.
    PzEngineTestStore store(PzEngineTestEnabled);
    SimulatedManualTickSource ticks;
    {
        SimulatedPiezoStatusManager engine(store, store, ticks);
        engine.SetOutputVoltage(32767);
        // One tick leaves the move at 16383 of 32767, so the engine still has work to do when it
        // is destroyed.
        ticks.Tick();
    }
    EXPECT_EQ(ticks.Tick(), 0U);
    EXPECT_EQ(+store.GetPiezoStatus().outputVoltage, 16383);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
