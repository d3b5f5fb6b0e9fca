/*
 * Tests the simulated movement engine tick by tick: how it picks a target, ramps up, sets the
 * status bits, numbers requests and calls its subscribers. Most of the work goes through a fixture
 * in which a manual tick source advances the engine and the store shows the resulting status.
 * RecordingSubscriber keeps the callbacks for later checks. The engine sleeps once it is idle and
 * has told its subscribers, and a new request or a position set through the adapter wakes it. Two
 * further tests use a real timer, where callbacks arrive on another thread.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "simulation/features/simulatedmovementmanager.h"
#include "simulation/features/simulateduniversalstatusstore.h"
#include "simulation/simulatedmanualticksource.h"
#include "simulation/simulatedtimerticksource.h"
#include "support/simulatedmotorstore.h"

namespace Corvelin::MotionControl::Simulation::Features {
namespace {

using Kind = SimulatedMovementType;

// Masks for the status bits the tests look at. The opposite hard limit, 0x2, appears as a plain
// number in the target cases.
constexpr std::uint32_t HardLimitCw = 0x1;
constexpr std::uint32_t MovingCw = 0x10;
constexpr std::uint32_t MovingCcw = 0x20;
constexpr std::uint32_t Homing = 0x200;
constexpr std::uint32_t Homed = 0x400;
constexpr std::uint32_t Settled = 0x2000;

// Records every callback; may unsubscribe itself (or another) from inside.
class RecordingSubscriber : public ISimulatedMoveEnded {
public:
    // The flag is true in normal running and false while end-of-move messages are suspended; id is
    // the number RequestMove returned, or 0 if nothing was requested.
    struct Call {
        std::string what;
        bool flag;
        std::int64_t id;
    };

    void MoveCompleted(bool flag, const std::int64_t& id) override { Record("completed", flag, id); }
    void Stopped(bool flag, const std::int64_t& id) override { Record("stopped", flag, id); }

    // Returns a copy made under the lock, so a caller can loop over it while the ticking thread
    // adds more calls.
    std::vector<Call> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    bool WaitFor(const std::string& what, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        // The predicate searches the calls recorded so far, so a callback that came before the
        // wait is found at once. The result is false if the time runs out first.
        return changed_.wait_for(lock, timeout, [&] {
            for (const auto& call : calls_) {
                if (call.what == what) {
                    return true;
                }
            }
            return false;
        });
    }

    // Both pointers are read without the lock, so set them before this subscriber is handed to an
    // engine that ticks on another thread.
    ISimulatedMovementManager* unsubscribeFrom = nullptr;
    ISimulatedMoveEnded* alsoUnsubscribe = nullptr;

private:
    void Record(const char* what, bool flag, std::int64_t id) {
        {
            // The lock covers the list alone and is released before the engine is called below.
            // Holding it across that call could deadlock with a thread that takes the two locks in
            // the other order.
            std::lock_guard lock(mutex_);
            calls_.push_back({what, flag, id});
        }
        changed_.notify_all();
        if (unsubscribeFrom != nullptr) {
            unsubscribeFrom->UnsubscribeFromSimulatedMoveEnded(this);
            if (alsoUnsubscribe != nullptr) {
                unsubscribeFrom->UnsubscribeFromSimulatedMoveEnded(alsoUnsubscribe);
            }
        }
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Call> calls_;
};

class MovementManagerTest : public ::testing::Test {
protected:
    // Can be called again within a test to start afresh. The engine goes first, then the adapter,
    // then the store, because each refers to the ones after it. Attaching the engine to the
    // adapter lets a position set through the adapter wake the engine.
    void Build(std::int32_t maxPosition, ZORV_VelocityParams velocity = {0, 3, 1000000}, bool rotary = false) {
        engine_.reset();
        adapter_.reset();
        store_ = std::make_unique<Testing::SimulatedMotorStore>(maxPosition, velocity);
        store_->rotary = rotary;
        adapter_ = std::make_unique<SimulatedUniversalStatusStore>(*store_);
        engine_ = std::make_unique<SimulatedMovementManager>(*adapter_, *store_, *store_, ticks_);
        adapter_->AttachStatusRefresh(engine_.get());
    }
    void TearDown() override {
        if (adapter_) {
            // The adapter outlives the engine for a moment, so its pointer to the engine is
            // cleared first. The check covers a test that never called Build.
            adapter_->AttachStatusRefresh(nullptr);
        }
        engine_.reset();
    }

    ZORV_UniversalStatus Status() const { return store_->GetUniversalStatus(); }
    std::uint32_t Bits() const { return Status().statusBits; }
    // Writes straight to the store, past the adapter, so it places the channel without waking the
    // engine.
    void SetPosition(std::int32_t position) {
        ZORV_UniversalStatus status = Status();
        status.position = position;
        store_->SetUniversalStatus(status);
    }
    // Ticks until the subscriber has a completion; the number of ticks.
    int RunToCompletion(const RecordingSubscriber& subscriber, int limit = 1000) {
        for (int tick = 1; tick <= limit; ++tick) {
            ticks_.Tick();
            for (const auto& call : subscriber.Calls()) {
                if (call.what == "completed") {
                    return tick;
                }
            }
        }
        ADD_FAILURE() << "no completion";
        return -1;
    }

    SimulatedManualTickSource ticks_;
    std::unique_ptr<Testing::SimulatedMotorStore> store_;
    std::unique_ptr<SimulatedUniversalStatusStore> adapter_;
    std::unique_ptr<SimulatedMovementManager> engine_;
};

TEST_F(MovementManagerTest, TravelLimitsFollowTheMaximumPosition) {
    struct Case {
        std::int32_t maxPosition;
        std::int32_t upper;
        std::int32_t lower;
    };
    // The margin beyond each end is a 200th of the maximum plus 1: 100000 gives 501 and 200 gives
    // 2. For the largest 32-bit maximum it is 10737419, and the upper limit stays at 2147483647
    // instead of overflowing.
    for (const Case& c : {Case{100000, 100501, -501}, Case{200, 202, -2}, Case{0, 1, -1},
                          Case{2147483647, 2147483647, -10737419}}) {
        SCOPED_TRACE(c.maxPosition);
        Build(c.maxPosition);
        EXPECT_EQ(engine_->GetUpperTravelLimit(), c.upper);
        EXPECT_EQ(engine_->GetLowerTravelLimit(), c.lower);
    }
}

TEST_F(MovementManagerTest, FirstIdleTickSettlesReportsIdZeroAndThenSleeps) {
    Build(200);
    RecordingSubscriber subscriber;
    engine_->SubscribeToSimulatedMoveEnded(&subscriber);
    ZORV_UniversalStatus status{};
    status.position = 7;
    status.velocity = 5;
    // The moving bits, 0xC0 and the homing bit must be cleared by the tick, while 0x100 has to
    // survive it.
    status.statusBits = MovingCw | MovingCcw | 0xC0 | Homing | 0x100;
    store_->SetUniversalStatus(status);

    EXPECT_EQ(ticks_.Tick(), 1u);
    EXPECT_EQ(Status().position, 7);
    EXPECT_EQ(Status().velocity, 0);
    EXPECT_EQ(Bits(), Settled | 0x100);
    ASSERT_EQ(subscriber.Calls().size(), 1u);
    EXPECT_EQ(subscriber.Calls()[0].what, "stopped");
    // No move was requested, so the call carries id 0 rather than a request number.
    EXPECT_EQ(subscriber.Calls()[0].id, 0);
    // Everyone has been told: no more ticks until there is work.
    EXPECT_EQ(ticks_.AwakeCount(), 0u);
    EXPECT_EQ(ticks_.Tick(), 0u);
}

TEST_F(MovementManagerTest, IdsCountEveryRequestAndTheQueuedStop) {
    Build(200);
    RecordingSubscriber subscriber;
    EXPECT_EQ(engine_->RequestMove(Kind::Absolute, 0, &subscriber), 1);
    EXPECT_EQ(engine_->RequestMove(Kind::Absolute, 8, &subscriber), 2);  // replaces 1, never reported
    RunToCompletion(subscriber);
    ASSERT_EQ(subscriber.Calls().back().id, 2);
    // Completing request 2 used up number 3 for a stop of the engine's own, so callers must not
    // expect their ids to be consecutive.
    EXPECT_EQ(engine_->RequestMove(Kind::Stop, 0, nullptr), 4);  // the completion queued stop 3
    for (const auto& call : subscriber.Calls()) {
        EXPECT_NE(call.id, 1);
    }
}

TEST_F(MovementManagerTest, RampGivesFourEightTwelveCounts) {
    Build(100000);
    RecordingSubscriber subscriber;
    engine_->RequestMove(Kind::Absolute, 1000, &subscriber);
    std::vector<std::int32_t> positions;
    for (int i = 0; i < 3; ++i) {
        ticks_.Tick();
        positions.push_back(Status().position);
    }
    // Steps of 4, 8 and 12 counts add up to 4, 12 and 24.
    EXPECT_THAT(positions, ::testing::ElementsAre(4, 12, 24));
    EXPECT_EQ(Bits() & (MovingCw | Settled), MovingCw);
    // Velocity scaled against the maximum: 2639 of 1000000.
    EXPECT_EQ(Status().velocity, static_cast<std::int16_t>(32767.0 * 2639 / 1000000));
}

TEST_F(MovementManagerTest, TargetsAreClampedOrWrapped) {
    struct Case {
        const char* name;
        std::int32_t maxPosition;
        bool rotary;
        Kind kind;
        std::int32_t value;
        std::int32_t end;
        std::uint32_t limitBit;
    };
    // A maximum of 200 clamps 500 to the limit 202. On a rotary stage -50 stays as it is, while
    // 36010 becomes 36010 - 36000 = 10. With a rotary maximum of 0 the target 3 lies beyond the
    // linear limit of 1 and is still reached, so rotary targets are not clamped.
    const Case cases[] = {
        {"absolute beyond the upper limit", 200, false, Kind::Absolute, 500, 202, HardLimitCw},
        {"velocity forward to the limit", 200, false, Kind::VelocityForward, 0, 202, HardLimitCw},
        {"velocity reverse to the limit", 200, false, Kind::VelocityReverse, 0, -2, 0x2},
        {"rotary relative keeps its sign", 36000, true, Kind::Relative, -50, -50, 0},
        {"rotary wraps above the maximum", 36000, true, Kind::Absolute, 36010, 10, 0},
        {"rotary without a maximum does not wrap", 0, true, Kind::Absolute, 3, 3, 0},
        {"unknown kind targets 0", 200, false, static_cast<Kind>(42), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.maxPosition, {0, 30, 100000}, c.rotary);
        // Starts away from 0, so that ending at 0 proves the unknown kind really moved the
        // channel.
        if (c.kind == static_cast<Kind>(42)) {
            SetPosition(20);
        }
        RecordingSubscriber subscriber;
        const std::int64_t id = engine_->RequestMove(c.kind, c.value, &subscriber);
        RunToCompletion(subscriber);
        EXPECT_EQ(Status().position, c.end);
        EXPECT_EQ(subscriber.Calls().back().id, id);
        // The mask covers both hard limit bits, so a bit set at the wrong end fails as well.
        EXPECT_EQ(Bits() & 0x3, c.limitBit);
    }
}

TEST_F(MovementManagerTest, ArrivalTickShowsMovingForwardAndTheNextTickSettles) {
    Build(200, {0, 30, 100000});
    SetPosition(100);
    RecordingSubscriber subscriber;
    engine_->RequestMove(Kind::Absolute, 0, &subscriber);
    ticks_.Tick();
    // With an acceleration of 30 the first tick covers 40 counts, from 100 down to 60.
    EXPECT_EQ(Status().position, 60);
    EXPECT_EQ(Bits() & (MovingCw | MovingCcw), MovingCcw);
    RunToCompletion(subscriber);
    EXPECT_EQ(Status().position, 0);
    // The last step went down, yet the arrival tick reports the forward bit, and the settled bit
    // follows one tick later.
    EXPECT_EQ(Bits() & (MovingCw | MovingCcw | Settled), MovingCw);
    ticks_.Tick();
    EXPECT_EQ(Bits() & (MovingCw | MovingCcw | Settled), Settled);
    EXPECT_EQ(subscriber.Calls().back().what, "stopped");
    // The move was request 1; its completion queued a stop under number 2, which this tick
    // reports.
    EXPECT_EQ(subscriber.Calls().back().id, 2);
}

TEST_F(MovementManagerTest, HomingDrivesUpThenToZeroUnderOneId) {
    Build(200, {0, 30, 100000});
    SetPosition(100);
    RecordingSubscriber subscriber;
    const std::int64_t id = engine_->RequestMove(Kind::Home, 0, &subscriber);
    std::int32_t highest = 0;
    std::uint32_t bitsBeforeArrival = 0;
    // Runs until the first callback of either sort and checks on each earlier tick that homing is
    // shown and homed is not. The bits saved before each tick let the test prove that homed first
    // appears on the arrival tick.
    for (int tick = 0; tick < 1000 && subscriber.Calls().empty(); ++tick) {
        bitsBeforeArrival = Bits();
        ticks_.Tick();
        highest = std::max(highest, Status().position);
        if (subscriber.Calls().empty()) {
            EXPECT_EQ(Bits() & (Homing | Homed), Homing);
        }
    }
    // The channel goes from 100 up to the limit 202 before it returns to 0. Reaching the limit
    // ends only the first leg, so there is one completion for both.
    EXPECT_EQ(highest, 202);
    EXPECT_EQ(Status().position, 0);
    EXPECT_EQ(Bits() & (Homing | Homed), Homed);
    EXPECT_EQ(bitsBeforeArrival & Homed, 0u);
    ASSERT_EQ(subscriber.Calls().size(), 1u);
    EXPECT_EQ(subscriber.Calls()[0].what, "completed");
    EXPECT_EQ(subscriber.Calls()[0].id, id);
}

TEST_F(MovementManagerTest, ZeroVelocityNeverMovesAndReportsNoVelocity) {
    // With a maximum velocity of 0 there is nothing to scale against, and the reported velocity
    // and motor current have to stay 0.
    Build(200, {0, 0, 0});
    RecordingSubscriber subscriber;
    engine_->RequestMove(Kind::Absolute, 50, &subscriber);
    ticks_.Tick(5);
    EXPECT_EQ(Status().position, 0);
    EXPECT_EQ(Status().velocity, 0);
    EXPECT_EQ(Status().motorCurrent, 0);
    EXPECT_TRUE(subscriber.Calls().empty());
    // A move to where the channel stands completes on its first tick.
    engine_->RequestMove(Kind::Absolute, 0, &subscriber);
    ticks_.Tick();
    ASSERT_EQ(subscriber.Calls().size(), 1u);
    EXPECT_EQ(subscriber.Calls()[0].what, "completed");
}

TEST_F(MovementManagerTest, SmallVelocityStepsOneCountAndALoweredMaximumSaturates) {
    // In the ramp test a velocity of 2639 covers 12 counts, about 220 for one. The maximum of 100
    // here is less than half a count per tick, yet each tick still moves by one.
    Build(200, {0, 1, 100});
    RecordingSubscriber subscriber;
    engine_->RequestMove(Kind::Absolute, 10, &subscriber);
    ticks_.Tick();
    EXPECT_EQ(Status().position, 1);
    ticks_.Tick();
    EXPECT_EQ(Status().position, 2);
    // Maximum lowered while moving: the velocity stays, the scaled fields
    // saturate instead of wrapping.
    store_->SetVelocityParams({0, 1, 1});
    ticks_.Tick();
    // The velocity of 100 is now a hundred times the maximum. 32767 * 100 does not fit the 16-bit
    // field, so it stops at 32767, while the current of 4000 does fit.
    EXPECT_EQ(Status().velocity, 32767);
    EXPECT_EQ(Status().motorCurrent, 40 * 100);
}

TEST_F(MovementManagerTest, SuspendedMessagesAreHandedOnAsFalse) {
    Build(200, {0, 30, 100000});
    RecordingSubscriber subscriber;
    engine_->SuspendEndOfMoveMessages();
    engine_->RequestMove(Kind::Absolute, 5, &subscriber);
    RunToCompletion(subscriber);
    // Suspending does not hold the callback back: the subscriber is still called, with false.
    EXPECT_FALSE(subscriber.Calls().back().flag);
    engine_->ResumeEndOfMoveMessages();
    ticks_.Tick();
    // This is the queued stop that follows the move. It comes after the resume, so the flag is
    // true again.
    EXPECT_TRUE(subscriber.Calls().back().flag);
}

TEST_F(MovementManagerTest, SubscribersMayUnsubscribeThemselvesAndOthersDuringACall) {
    Build(200);
    RecordingSubscriber first;
    RecordingSubscriber second;
    RecordingSubscriber third;
    // The first subscriber removes itself and the second from inside its callback. The second must
    // then be left out of the round already running, and the third must still be reached.
    first.unsubscribeFrom = engine_.get();
    first.alsoUnsubscribe = &second;
    for (auto* s : {&first, &second, &third}) {
        engine_->SubscribeToSimulatedMoveEnded(s);
    }
    engine_->SubscribeToSimulatedMoveEnded(&first);  // no duplicate
    ticks_.Tick();
    EXPECT_EQ(first.Calls().size(), 1u);
    EXPECT_EQ(second.Calls().size(), 0u);
    EXPECT_EQ(third.Calls().size(), 1u);
}

TEST_F(MovementManagerTest, PositionCounterSetArmsOneTickForTheLimitBits) {
    Build(200);
    // The first tick uses up the startup work, so the wake-up seen below can only come from the
    // position set.
    ticks_.Tick();
    ASSERT_EQ(ticks_.AwakeCount(), 0u);
    // Goes through the adapter, which alerts the engine. 202 is the upper limit for a maximum of
    // 200, so the one tick it arms sets the limit bit and the engine sleeps again.
    adapter_->SetPosition(202);
    EXPECT_EQ(ticks_.AwakeCount(), 1u);
    ticks_.Tick();
    EXPECT_EQ(Bits() & (HardLimitCw | Settled), HardLimitCw | Settled);
    EXPECT_EQ(ticks_.AwakeCount(), 0u);
}

TEST(MovementManagerTimerTest, ARealShortMoveCompletesAtTheStagesPace) {
    Testing::SimulatedMotorStore store(200, {0, 3, 1000000});
    SimulatedUniversalStatusStore adapter(store);
    SimulatedTimerTickSource ticks;
    RecordingSubscriber subscriber;
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner scope destroys the engine before the subscriber, tick source and stores it
        // uses, even when the assertion below fails and leaves the test.
        SimulatedMovementManager engine(adapter, store, store, ticks);
        engine.RequestMove(Kind::Absolute, 30, &subscriber);
        ASSERT_TRUE(subscriber.WaitFor("completed", std::chrono::seconds(60)));
    }
    // Four steps of 0.1 s (4, 8, 12, then the last 6 counts).
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(store.GetUniversalStatus().position, 30);
}

// Requests, subscriptions, flag switches and position sets from two threads
// while the engine ticks and calls back on its own: every move ends and the
// engine goes to sleep (run it under the sanitizers for the races).
TEST(MovementManagerTimerTest, RequestsFromTwoThreadsWhileTicking) {
    Testing::SimulatedMotorStore store(2000, {0, 300, 1000000});
    SimulatedUniversalStatusStore adapter(store);
    // Ticks of 1 ms against pauses of 200 and 300 microseconds let several requests arrive between
    // two ticks.
    SimulatedTimerTickSource ticks(std::chrono::milliseconds(1));
    RecordingSubscriber mover;
    RecordingSubscriber stopper;
    // Outlives the engine: the ticking thread may still be inside its
    // callback when the wait below returns.
    RecordingSubscriber last;
    {
        SimulatedMovementManager engine(adapter, store, store, ticks);
        adapter.AttachStatusRefresh(&engine);
        // Each callback unsubscribes on the ticking thread while the two threads below keep
        // subscribing again through RequestMove.
        mover.unsubscribeFrom = &engine;
        stopper.unsubscribeFrom = &engine;
        std::thread moves([&] {
            for (int i = 0; i < 200; ++i) {
                // The step of 37 modulo 2000 spreads the targets over the travel: 0, 37, and so on
                // to 1998, then 35.
                engine.RequestMove(Kind::Absolute, (i * 37) % 2000, &mover);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        std::thread stops([&] {
            for (int i = 0; i < 200; ++i) {
                // Moves the channel underneath a running move, which also exercises the wake-up
                // from a second thread.
                adapter.SetPosition(i);
                engine.RequestMove(Kind::Stop, 0, &stopper);
                engine.SuspendEndOfMoveMessages();
                engine.ResumeEndOfMoveMessages();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        // Both threads must be done before the last request, or a later stop could replace it and
        // its completion would never come.
        moves.join();
        stops.join();
        last.unsubscribeFrom = &engine;
        engine.RequestMove(Kind::Absolute, 1000, &last);
        EXPECT_TRUE(last.WaitFor("completed", std::chrono::seconds(60)));
        // The adapter outlives the engine, so its pointer is cleared before the engine goes out of
        // scope.
        adapter.AttachStatusRefresh(nullptr);
    }
    EXPECT_EQ(store.GetUniversalStatus().position, 1000);
    EXPECT_FALSE(stopper.Calls().empty());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features
