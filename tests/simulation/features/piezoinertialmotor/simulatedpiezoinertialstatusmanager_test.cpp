/*
 * Drives the piezo inertial status manager tick by tick and checks the positions, status bits and
 * callbacks that result. A test puts parameters and a start position in one in-memory store,
 * requests a move and advances a manual tick source; the engine writes its record back to the same
 * store, where the tests read it. Callbacks land in a subscriber that keeps the ids in order of
 * arrival. One tick stands for a tenth of a second: 5000 counts a second make 500 a tick.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/devices/simulatedremotechannel.h"
#include "simulation/features/piezoinertialmotor/simulatedpiezoinertialstatusmanager.h"
#include "simulation/simulatedmanualticksource.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {
namespace {

using StageTestKind = SimulatedMovementType;

// The lock is the first base because bases are built in order of declaration: storeMutex must
// exist before the slots are handed it.
class StageEngineTestStore : private SimulatedStoreLock,
                             public PiezoInertialMotorStatusStoreSlot,
                             public PiezoInertialMotorClosedLoopParamsStoreSlot,
                             public PiezoInertialMotorJogParamsStoreSlot,
                             public SimulatedStageAxisParamsStoreSlot,
                             public Piezo::SimulatedPositionControlModeStoreSlot,
                             public MoveSyncParamsStoreSlot,
                             public IActuatorInfoReadOnlyStore,
                             public IMoveSyncArrayReadOnlyStore {
public:
    // Open loop moves take 1000 a second and 2000 a second squared from the jog parameters, so the
    // step grows by 20 a tick up to 100. The closed loop values 5000 and 50000 both work out at
    // 500, so those moves run at full step from the first tick.
    StageEngineTestStore()
        : PiezoInertialMotorStatusStoreSlot(storeMutex, {}),
          PiezoInertialMotorClosedLoopParamsStoreSlot(storeMutex, {5000, 0, 0, 0, 50000}),
          PiezoInertialMotorJogParamsStoreSlot(storeMutex, {2, 10, 1000, 2000, 100, 5000, 50000}),
          SimulatedStageAxisParamsStoreSlot(storeMutex, StageAxis(100000)),
          SimulatedPositionControlModeStoreSlot(storeMutex, 1),
          MoveSyncParamsStoreSlot(storeMutex, {}) {}

    static ZORV_StageAxisParams StageAxis(std::int32_t maximum) {
        ZORV_StageAxisParams axis{};
        axis.countsPerUnit = 1000;
        axis.minPosition = 0;
        axis.maxPosition = maximum;
        return axis;
    }

    std::int32_t GetMaxPosition() override { return GetStageAxisParams().maxPosition; }
    bool GetHasRotaryActuator() override { return rotary; }
    // Hands out a fresh copy, so a table already fetched stays as it was when a test edits the
    // member.
    std::shared_ptr<const SimulatedMoveSyncArray> GetMoveSyncArray() override {
        return std::make_shared<const SimulatedMoveSyncArray>(table);
    }

    bool rotary = false;
    SimulatedMoveSyncArray table;
};

class StageEngineTestSubscriber : public ISimulatedMoveEnded {
public:
    void MoveCompleted(bool, const std::int64_t& id) override { completed.push_back(id); }
    void Stopped(bool, const std::int64_t& id) override { stopped.push_back(id); }
    std::vector<std::int64_t> completed;
    std::vector<std::int64_t> stopped;
};

// One engine on channel bit 4 of a unit with synchronised moves.
class PiezoInertialStatusManagerTest : public ::testing::Test {
protected:
    PiezoInertialStatusManagerTest()
        : channel_(std::byte{4}),
          engine_({store_, store_, &channel_, &store_, &store_, store_, store_, store_, store_}, ticks_) {}

    std::int32_t Position() { return store_.GetPiezoInertialMotorStatus().position; }
    std::uint32_t Bits() { return store_.GetPiezoInertialMotorStatus().statusBits; }
    void StartAt(std::int32_t position) { store_.SetPiezoInertialMotorStatus({position, 0, 0}); }
    // The position after each tick until the subscriber has a completion.
    std::vector<std::int32_t> Run(const StageEngineTestSubscriber& subscriber, int limit = 100) {
        // The limit ends the loop when a move does not complete. A subscriber that already holds a
        // completion gets no tick and an empty list.
        std::vector<std::int32_t> positions;
        for (int tick = 0; tick < limit && subscriber.completed.empty(); ++tick) {
            ticks_.Tick();
            positions.push_back(Position());
        }
        return positions;
    }
    // Rows of one interval word (a little over one tick each) and one
    // position per channel of the mask.
    void SetTable(std::uint16_t mask, const std::vector<std::vector<std::uint32_t>>& rows) {
        // The points form one flat list: rows {1, 100} and {1, 200} become 977, 1, 100, 977, 1,
        // 200. A row therefore needs as many positions as the mask has set bits.
        store_.table = {};
        store_.table.axisSelection = mask;
        store_.table.pointCount = static_cast<std::uint16_t>(rows.size());
        for (const auto& row : rows) {
            store_.table.points.push_back(977);
            store_.table.points.insert(store_.table.points.end(), row.begin(), row.end());
        }
    }
    void SetRepeat(std::uint8_t start, std::uint8_t end, std::uint8_t repeats) {
        ZORV_MoveSyncParams params{};
        params.data[2] = start;
        params.data[4] = end;
        params.data[6] = repeats;
        store_.SetMoveSyncParams(params);
    }

    SimulatedManualTickSource ticks_;
    StageEngineTestStore store_;
    Devices::SimulatedRemoteChannel channel_;
    SimulatedPiezoInertialStatusManager engine_;
};

TEST_F(PiezoInertialStatusManagerTest, OpenLoopRampsOnTheJogParametersAndSnapsOnTarget) {
    StageEngineTestSubscriber subscriber;
    // Steps of 20, 40, 60, 80 and 100 reach 300; the remaining 50 is less than a step, so the move
    // lands on 350 without overshooting.
    engine_.RequestMove(StageTestKind::Absolute, 350, &subscriber);
    EXPECT_EQ(Run(subscriber), (std::vector<std::int32_t>{20, 60, 120, 200, 300, 350}));
    // The completion's record shows no motion; the stop is told a tick later.
    EXPECT_EQ(Bits(), 0u);
    EXPECT_TRUE(subscriber.stopped.empty());
    ticks_.Tick();
    ASSERT_EQ(subscriber.stopped.size(), 1u);
    // On arrival the engine requests a stop of its own, which takes the id after the move's.
    EXPECT_EQ(subscriber.stopped[0], subscriber.completed[0] + 1);
}

TEST_F(PiezoInertialStatusManagerTest, ClosedLoopModeShowsItsBitAndTakesTheStageTravelAndRates) {
    engine_.RequestSetPositionControlMode(4);
    EXPECT_EQ(Bits(), 0x800u);
    EXPECT_EQ(store_.GetPositionControlMode(), 4);
    StageEngineTestSubscriber subscriber;
    // 100000 + round(100000 * 0.005 + 1) = 100501; steps of 500 at 5000/s.
    engine_.RequestMove(StageTestKind::Absolute, 2000000, &subscriber);
    ticks_.Tick();
    EXPECT_EQ(Position(), 500);
    // At 500 a tick, 100501 takes 202 ticks, more than the default limit of 100.
    Run(subscriber, 400);
    EXPECT_EQ(Position(), 100501);
    EXPECT_EQ(Bits() & 0x801u, 0x801u);
    engine_.RequestSetPositionControlMode(3);
    EXPECT_EQ(Bits() & 0x800u, 0u);
}

TEST_F(PiezoInertialStatusManagerTest, RotaryStagesTakeJogTargetsModuloTheirTravel) {
    struct Row {
        std::int32_t maximum;
        std::int32_t from;
        std::int32_t step;
        std::int32_t target;
    };
    // In the rows below, 35500 + 1000 = 36500 leaves 500 modulo 36000. The remainder keeps its
    // sign, so -500 stays -500 and is not clamped to the minimum of 0. A travel of 0 cannot be a
    // divisor, so there 700 is clamped to 1 instead.
    engine_.RequestSetPositionControlMode(2);
    store_.rotary = true;
    // A rotary stage of no travel is held as a linear one (bound 0 + 1).
    for (const Row row : {Row{36000, 35500, 1000, 500}, Row{36000, 0, -500, -500}, Row{0, 0, 700, 1}}) {
        store_.SetStageAxisParams(StageEngineTestStore::StageAxis(row.maximum));
        StartAt(row.from);
        StageEngineTestSubscriber subscriber;
        engine_.RequestMove(StageTestKind::Jog, row.step, &subscriber);
        Run(subscriber);
        EXPECT_EQ(Position(), row.target) << row.from << " by " << row.step;
        // The subscriber dies at the end of this pass while the engine lives on, so it has to be
        // removed first or a later callback would use a dangling pointer.
        engine_.UnsubscribeFromSimulatedMoveEnded(&subscriber);
    }
}

// The column is the number of mask bits set below the channel's own: 0x5 has 0x1 below 0x4, hence
// column 1. The 1s in column 0 must not show up as positions.
TEST_F(PiezoInertialStatusManagerTest, SynchronisedMovePlaysThisChannelsColumnInRepeatOrder) {
    // Mask 0x5: this channel (bit 4) is column 1 of 2.
    SetTable(0x5, {{1, 100}, {1, 200}, {1, 300}, {1, 400}, {1, 500}});
    // Rows 1 and 2 play once and are then repeated twice, so 200, 300 appears three times.
    SetRepeat(1, 2, 2);
    StageEngineTestSubscriber subscriber;
    const std::int64_t id = engine_.RequestMove(StageTestKind::Synchronised, 0, &subscriber);
    // The second 500 is the tick that finds no row left: it completes the move and holds the
    // position.
    EXPECT_EQ(Run(subscriber), (std::vector<std::int32_t>{100, 200, 300, 200, 300, 200, 300, 400, 500, 500}));
    EXPECT_EQ(Bits(), 0u);
    // Played out, it stays current and completes on every tick until the
    // next request, showing no motion.
    ticks_.Tick(2);
    EXPECT_EQ(subscriber.completed, (std::vector<std::int64_t>{id, id, id}));
    EXPECT_TRUE(subscriber.stopped.empty());
    EXPECT_EQ(Bits(), 0u);
}

TEST_F(PiezoInertialStatusManagerTest, SynchronisedMovesThisChannelCannotPlayFinishAtOnce) {
    struct Row {
        const char* what;
        std::uint16_t mask;
        std::vector<std::vector<std::uint32_t>> rows;
        std::uint8_t start;
        std::uint8_t end;
        std::uint16_t claimedRows;
        std::int32_t position;
        std::size_t ticks;
    };
    // Without a column or a row the position goes to 0; with an unusable repeat range it jumps to
    // the last row, 800. The start at 50 tells both from a position left untouched.
    const std::vector<Row> rows{
        {"channel outside the mask", 0x2, {{700}, {800}}, 0, 0, 2, 0, 1},
        {"no rows", 0x4, {}, 0, 0, 0, 0, 1},
        {"repeat past the last row", 0x4, {{700}, {800}}, 0, 5, 2, 800, 1},
        {"repeat backwards", 0x4, {{700}, {800}}, 1, 0, 2, 800, 1},
        // The one copied row plays twice (once repeated), then the move ends.
        {"more rows claimed than copied", 0x4, {{700}}, 0, 0, 9, 700, 3},
    };
    for (const Row& row : rows) {
        SetTable(row.mask, row.rows);
        store_.table.pointCount = row.claimedRows;
        SetRepeat(row.start, row.end, 1);
        StartAt(50);
        StageEngineTestSubscriber subscriber;
        engine_.RequestMove(StageTestKind::Synchronised, 0, &subscriber);
        ticks_.Tick(row.ticks);
        // A finished synchronised move completes again on further ticks, so a count of one proves
        // that it ended on the last of row.ticks and not before.
        EXPECT_EQ(subscriber.completed.size(), 1u) << row.what;
        EXPECT_EQ(Position(), row.position) << row.what;
        engine_.UnsubscribeFromSimulatedMoveEnded(&subscriber);
    }
}

TEST_F(PiezoInertialStatusManagerTest, PulseAcquisitionShowsItsBitsAndKeepsTheAcquiredOne) {
    StartAt(-60);
    StageEngineTestSubscriber subscriber;
    engine_.RequestMove(StageTestKind::PulseParaAcquire, 0, &subscriber);
    ticks_.Tick();
    EXPECT_EQ(Bits(), 0x200000u | 0x10u);
    Run(subscriber);
    EXPECT_EQ(Position(), 0);
    // Completion swaps 0x200000 for 0x400000, and the stop on the next tick must leave that bit in
    // place.
    EXPECT_EQ(Bits(), 0x400000u);
    ticks_.Tick();
    EXPECT_EQ(Bits(), 0x400000u);
}

TEST_F(PiezoInertialStatusManagerTest, HomeCompletesAfterItsSecondPhaseWithItsOwnId) {
    StartAt(30);
    StageEngineTestSubscriber subscriber;
    const std::int64_t id = engine_.RequestMove(StageTestKind::Home, 0, &subscriber);
    ticks_.Tick();
    EXPECT_EQ(Bits(), 0x200u | 0x20u);
    Run(subscriber);
    // Comparing the whole list also catches an extra completion reported at the end of the first
    // phase.
    EXPECT_EQ(subscriber.completed, std::vector<std::int64_t>{id});
    // Homed, and no longer moving, on the tick it completes.
    EXPECT_EQ(Bits(), 0x400u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
