/*
 * Runs the tessel status manager on a manual tick source and checks positions, status bits,
 * callbacks and when the engine sleeps. A request returns an id, or 0 when refused; accepted ones
 * are taken up on later ticks, and the engine writes position and bits to the store that the tests
 * read. Arrival brings a completed callback, and the engine then requests a stop under a new id,
 * told on a following tick if nothing intervenes. Most expectations rest on 50 counts a tick,
 * which is 500 a second at ten ticks a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "simulation/features/piezoinertialmotor/simulatedtesselstatusmanager.h"
#include "simulation/simulatedmanualticksource.h"
#include "simulation/simulatedstorelock.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {
namespace {

using TesselTestKind = SimulatedMovementType;

// Already set in the record before a move starts, so a comparison with it also proves that the
// engine changes its own bits and preserves the others.
constexpr std::uint32_t TesselTestBase = 0xA0000000;

// The lock comes first among the bases so that storeMutex is built before the slots that receive
// it.
class TesselTestStore : private SimulatedStoreLock,
                        public PiezoInertialMotorStatusStoreSlot,
                        public SimulatedTesselJogParamsStoreSlot,
                        public SimulatedDriveOperationsParamsStoreSlot,
                        public SimulatedTesselChannelEnableStoreSlot {
public:
    // Rate 500 gives 50 a tick, and acceleration 10000 would let the step grow by 100 a tick, so
    // moves run at full step from their first tick. The jog parameters end in the same two values.
    TesselTestStore()
        : PiezoInertialMotorStatusStoreSlot(storeMutex, {0, 0, TesselTestBase}),
          SimulatedTesselJogParamsStoreSlot(storeMutex, {2, 250, 250, 500, 10000}),
          SimulatedDriveOperationsParamsStoreSlot(storeMutex, {120, 500, 10000}),
          SimulatedTesselChannelEnableStoreSlot(storeMutex, 1) {}
};

// Keeps both kinds of callback in one list, so a test can check their order as well as their ids
// and flags.
class TesselTestSubscriber : public ISimulatedMoveEnded {
public:
    struct Call {
        std::string what;
        bool flag;
        std::int64_t id;
    };
    void MoveCompleted(bool flag, const std::int64_t& id) override { calls.push_back({"completed", flag, id}); }
    void Stopped(bool flag, const std::int64_t& id) override { calls.push_back({"stopped", flag, id}); }
    bool Has(const std::string& what) const {
        for (const auto& call : calls) {
            if (call.what == what) {
                return true;
            }
        }
        return false;
    }
    std::vector<Call> calls;
};

class TesselStatusManagerTest : public ::testing::Test {
protected:
    TesselStatusManagerTest() : engine_(store_, store_, store_, &store_, ticks_) {}

    std::int32_t Position() { return store_.GetPiezoInertialMotorStatus().position; }
    std::uint32_t Bits() { return store_.GetPiezoInertialMotorStatus().statusBits; }
    void SetRates(std::uint32_t rate, std::uint32_t acceleration) {
        store_.SetDriveOperationsParams({120, rate, acceleration});
    }
    // The position after each tick until the subscriber has a completion.
    std::vector<std::int32_t> RunToCompletion(const TesselTestSubscriber& subscriber, int limit = 200) {
        // A subscriber that has already heard a completion, even another move's, gets no ticks and
        // an empty list.
        std::vector<std::int32_t> positions;
        for (int tick = 0; tick < limit && !subscriber.Has("completed"); ++tick) {
            ticks_.Tick();
            positions.push_back(Position());
        }
        return positions;
    }

    SimulatedManualTickSource ticks_;
    TesselTestStore store_;
    SimulatedTesselStatusManager engine_;
};

TEST_F(TesselStatusManagerTest, FreshEngineSleeps) { EXPECT_EQ(ticks_.AwakeCount(), 0u); }

TEST_F(TesselStatusManagerTest, RelativeMoveStepsFiftyAndStopsWithItsOwnId) {
    TesselTestSubscriber subscriber;
    const std::int64_t id = engine_.RequestMove(TesselTestKind::Relative, 1000, &subscriber);
    EXPECT_EQ(id, 1);
    const std::vector<std::int32_t> positions = RunToCompletion(subscriber);
    ASSERT_EQ(positions.size(), 20u);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(positions[i], static_cast<std::int32_t>(50 * (i + 1)));
    }
    ASSERT_EQ(subscriber.calls.size(), 1u);
    EXPECT_EQ(+subscriber.calls[0].id, id);
    EXPECT_TRUE(subscriber.calls[0].flag);
    // The record written with the completion shows no motion.
    EXPECT_EQ(Bits(), TesselTestBase);
    // The stop requested on arrival is taken on this tick and carries the id after the move's.
    ticks_.Tick();
    ASSERT_EQ(subscriber.calls.size(), 2u);
    EXPECT_EQ(subscriber.calls[1].what, "stopped");
    EXPECT_EQ(+subscriber.calls[1].id, id + 1);
    EXPECT_EQ(Bits(), TesselTestBase);
}

TEST_F(TesselStatusManagerTest, RampRisesByAccelerationUntilTheStepRate) {
    SetRates(2000, 1000);
    TesselTestSubscriber subscriber;
    engine_.RequestMove(TesselTestKind::Relative, 100000, &subscriber);
    std::int32_t last = 0;
    for (int tick = 1; tick <= 25; ++tick) {
        ticks_.Tick();
        const std::int32_t step = Position() - last;
        last = Position();
        // Acceleration 1000 adds 10 to the step on each tick, and rate 2000 caps it at 200,
        // reached on tick 20.
        EXPECT_EQ(step, tick <= 20 ? 10 * tick : 200) << "tick " << tick;
    }
}

TEST_F(TesselStatusManagerTest, SlowRatesRoundTheStep) {
    struct Row {
        std::uint32_t rate;
        std::int32_t afterFiftyTicks;
    };
    // Rate 4 is 0.4 a tick and rounds to 0, so the move stands still without completing; rate 5 is
    // 0.5 and rounds up to 1, hence 50 after fifty ticks.
    for (const Row row : {Row{4, 0}, Row{5, 50}}) {
        SetRates(row.rate, 10000);
        store_.SetPiezoInertialMotorStatus({0, 0, TesselTestBase});
        TesselTestSubscriber subscriber;
        engine_.RequestMove(TesselTestKind::Relative, 1000, &subscriber);
        ticks_.Tick(50);
        EXPECT_EQ(Position(), row.afterFiftyTicks) << "rate " << row.rate;
        EXPECT_FALSE(subscriber.Has("completed"));
        // Both the subscriber and an unfinished move are left at the end of a pass; the subscriber
        // goes out of scope, so the engine must let go of it.
        engine_.UnsubscribeFromSimulatedMoveEnded(&subscriber);
    }
}

TEST_F(TesselStatusManagerTest, JogsShowTheirDirectionUntilTheyComplete) {
    struct Row {
        std::int32_t value;
        std::int32_t target;
        std::uint32_t bits;
    };
    for (const Row row : {Row{250, 250, 0x10 | 0x40}, Row{-250, -250, 0x20 | 0x80}}) {
        store_.SetPiezoInertialMotorStatus({0, 0, TesselTestBase});
        TesselTestSubscriber subscriber;
        engine_.RequestMove(TesselTestKind::Jog, row.value, &subscriber);
        // 250 at 50 a tick takes five ticks: after four the direction bits still show, and the
        // fifth completes the move and clears them.
        ticks_.Tick(4);
        EXPECT_EQ(Bits(), TesselTestBase | row.bits);
        EXPECT_FALSE(subscriber.Has("completed"));
        ticks_.Tick();
        EXPECT_TRUE(subscriber.Has("completed"));
        EXPECT_EQ(Position(), row.target);
        EXPECT_EQ(Bits(), TesselTestBase);
        // Lets the engine take its own stop before the next row resets the record.
        ticks_.Tick();
        EXPECT_EQ(Bits(), TesselTestBase);
        engine_.UnsubscribeFromSimulatedMoveEnded(&subscriber);
    }
}

TEST_F(TesselStatusManagerTest, TargetsAreClampedAndTheBoundShowsTheLimitBit) {
    // The step grows by 40000000 a tick, so the bound is reached within Run's limit; at 50 a tick
    // it would take over twenty million ticks. The values fit an unsigned 32-bit integer but not a
    // signed one.
    SetRates(4000000000u, 4000000000u);
    TesselTestSubscriber subscriber;
    engine_.RequestMove(TesselTestKind::Absolute, 2000000000, &subscriber);
    RunToCompletion(subscriber);
    // The bound equals 1000000000 plus 0.005 of it plus 1. Its bit 0x1 depends on the position, so
    // it outlasts the stop.
    EXPECT_EQ(Position(), 1005000001);
    EXPECT_EQ(Bits() & 0x1, 0x1u);
    ticks_.Tick();
    EXPECT_EQ(Bits(), TesselTestBase | 0x1);
}

TEST_F(TesselStatusManagerTest, RefusedRequestsKeepNothing) {
    TesselTestSubscriber subscriber;
    store_.SetTesselChannelEnable(0);
    EXPECT_EQ(engine_.RequestMove(TesselTestKind::Relative, 1000, &subscriber), 0);
    EXPECT_EQ(ticks_.AwakeCount(), 0u);
    ticks_.Tick(5);
    EXPECT_EQ(Position(), 0);
    EXPECT_TRUE(subscriber.calls.empty());
    store_.SetTesselChannelEnable(3);
    EXPECT_EQ(engine_.RequestMove(TesselTestKind::Synchronised, 1000, &subscriber), 0);
    // Still id 1: the two refused requests used up no number. An enable value of 3 is accepted
    // just as 1 is.
    EXPECT_EQ(engine_.RequestMove(TesselTestKind::Relative, 1000, &subscriber), 1);
}

TEST_F(TesselStatusManagerTest, DisabledOnArrivalCompletesOnEveryTick) {
    TesselTestSubscriber subscriber;
    const std::int64_t id = engine_.RequestMove(TesselTestKind::Relative, 100, &subscriber);
    // Brings the move to 50 of 100, so the channel is disabled while the move is under way.
    ticks_.Tick();
    store_.SetTesselChannelEnable(0);
    // Arrival on tick 2; the refused stop leaves the move current, though
    // each completing record shows no motion.
    ticks_.Tick(3);
    ASSERT_EQ(subscriber.calls.size(), 3u);
    for (const auto& call : subscriber.calls) {
        EXPECT_EQ(call.what, "completed");
        EXPECT_EQ(+call.id, id);
    }
    EXPECT_EQ(Bits(), TesselTestBase);
    // With the channel enabled again the next arrival can request its stop, which is told one tick
    // later.
    store_.SetTesselChannelEnable(1);
    ticks_.Tick(2);
    EXPECT_EQ(subscriber.calls.back().what, "stopped");
}

TEST_F(TesselStatusManagerTest, RequestsWithinOnePeriodAreTakenInOrderOnePerTick) {
    // Two moves at 50 a tick: the first, done on its tick, then the second.
    // (Every subscriber hears every callback: the last one tells.)
    TesselTestSubscriber first;
    TesselTestSubscriber second;
    const std::int64_t firstId = engine_.RequestMove(TesselTestKind::Relative, 50, &first);
    const std::int64_t secondId = engine_.RequestMove(TesselTestKind::Relative, -100, &second);
    ticks_.Tick();
    EXPECT_EQ(Position(), 50);
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(first.calls[0].what, "completed");
    EXPECT_EQ(+first.calls[0].id, firstId);
    // The second target is worked out when the move is taken, from where the first ended: 50 - 100
    // = -50, two ticks away. Worked out at the request it would have been -100.
    ticks_.Tick(2);
    EXPECT_EQ(Position(), -50);
    ASSERT_EQ(second.calls.size(), 2u);
    // Index 0 holds the first move's completion, which this subscriber heard too. No stop is told
    // between the two moves.
    EXPECT_EQ(second.calls[1].what, "completed");
    EXPECT_EQ(+second.calls[1].id, secondId);
    // Enough ticks to drain the engine's own stop and let it fall asleep, so the next part starts
    // from rest.
    ticks_.Tick(5);
    ASSERT_EQ(ticks_.AwakeCount(), 0u);

    // A stop, then a move: the stop is told, then the move runs.
    TesselTestSubscriber stop;
    TesselTestSubscriber move;
    const std::int64_t stopId = engine_.RequestMove(TesselTestKind::Stop, 0, &stop);
    const std::int64_t moveId = engine_.RequestMove(TesselTestKind::Relative, 50, &move);
    ticks_.Tick();
    ASSERT_EQ(stop.calls.size(), 1u);
    EXPECT_EQ(stop.calls[0].what, "stopped");
    EXPECT_EQ(+stop.calls[0].id, stopId);
    EXPECT_EQ(Position(), -50);
    ticks_.Tick();
    // The stop's callback comes first in this list as well, so the move's completion is at index
    // 1.
    ASSERT_EQ(move.calls.size(), 2u);
    EXPECT_EQ(move.calls[1].what, "completed");
    EXPECT_EQ(+move.calls[1].id, moveId);
    EXPECT_EQ(Position(), 0);
}

TEST_F(TesselStatusManagerTest, SuspendedMessagesStillCallBackWithTheFlagOff) {
    TesselTestSubscriber subscriber;
    engine_.SuspendEndOfMoveMessages();
    engine_.RequestMove(TesselTestKind::Relative, 50, &subscriber);
    ticks_.Tick(2);
    ASSERT_EQ(subscriber.calls.size(), 2u);
    // Suspending alters the flag passed along, not the callbacks: the completion and the stop both
    // still arrive.
    EXPECT_FALSE(subscriber.calls[0].flag);
    EXPECT_FALSE(subscriber.calls[1].flag);
    engine_.ResumeEndOfMoveMessages();
}

TEST_F(TesselStatusManagerTest, VelocityMovesRunToTheBoundUntilAStopIsTaken) {
    TesselTestSubscriber subscriber;
    engine_.RequestMove(TesselTestKind::VelocityReverse, 0, &subscriber);
    ticks_.Tick(10);
    EXPECT_EQ(Position(), -500);
    // A velocity move shows 0x20 alone, without the 0x80 that a reverse jog adds.
    EXPECT_EQ(Bits(), TesselTestBase | 0x20);
    const std::int64_t stopId = engine_.RequestMove(TesselTestKind::Stop, 0, &subscriber);
    ticks_.Tick();
    // The tick that takes the stop does not step any further. One more tick is needed before the
    // engine sleeps.
    EXPECT_EQ(Position(), -500);
    ASSERT_FALSE(subscriber.calls.empty());
    EXPECT_EQ(subscriber.calls.back().what, "stopped");
    EXPECT_EQ(+subscriber.calls.back().id, stopId);
    ticks_.Tick();
    EXPECT_EQ(ticks_.AwakeCount(), 0u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
