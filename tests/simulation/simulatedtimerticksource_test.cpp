#include "simulation/simulatedtimerticksource.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "support/threadcensus.h"

namespace Corvelin::MotionControl::Simulation {
namespace {

using namespace std::chrono_literals;

// Counts its ticks and wants `wanted` of them per Wake; can wake itself
// once from a tick, or hold a tick until released.
class TickSourceTestTarget : public ISimulatedTickTarget {
public:
    bool Tick() override {
        std::unique_lock lock(mutex);
        ++ticks;
        inTick = true;
        changed.notify_all();
        changed.wait(lock, [&] { return !holdTicks; });
        inTick = false;
        if (wakeOnceFromTick && ticker != nullptr) {
            wakeOnceFromTick = false;
            lock.unlock();
            ticker->Wake();
            return false;
        }
        return ticks < wanted;
    }

    bool WaitForTicks(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 60s, [&] { return ticks >= count; });
    }
    int Ticks() {
        std::lock_guard lock(mutex);
        return ticks;
    }

    std::mutex mutex;
    std::condition_variable changed;
    int ticks = 0;
    int wanted = 0;
    bool inTick = false;
    bool holdTicks = false;
    bool wakeOnceFromTick = false;
    ISimulatedTicker* ticker = nullptr;
};

// Many engines share one tick thread: each ticks as long as it has work and
// then sleeps, and a Wake raised inside a tick that reports no more work
// still brings one more tick.
TEST(SimulatedTimerTickSourceTest, EnginesShareOneThreadAndSleepWhenDone) {
    SimulatedTimerTickSource source(1ms);
    constexpr int Engines = 8;
    std::array<TickSourceTestTarget, Engines> targets;
    std::array<std::unique_ptr<ISimulatedTicker>, Engines> tickers;
    const Testing::ThreadCensus threads;
    for (int i = 0; i < Engines; ++i) {
        targets[static_cast<std::size_t>(i)].wanted = i + 1;
        tickers[static_cast<std::size_t>(i)] = source.CreateTicker(targets[static_cast<std::size_t>(i)]);
    }
    EXPECT_LE(threads.StartedThreads().size(), 1u);
    for (int i = 0; i < Engines; ++i) {
        tickers[static_cast<std::size_t>(i)]->Wake();
    }
    for (int i = 0; i < Engines; ++i) {
        ASSERT_TRUE(targets[static_cast<std::size_t>(i)].WaitForTicks(i + 1));
    }
    // Asleep: no more ticks come without a Wake.
    std::this_thread::sleep_for(20ms);
    for (int i = 0; i < Engines; ++i) {
        EXPECT_EQ(targets[static_cast<std::size_t>(i)].Ticks(), i + 1);
    }

    TickSourceTestTarget& first = targets[0];
    {
        std::lock_guard lock(first.mutex);
        first.wakeOnceFromTick = true;
        first.ticker = tickers[0].get();
    }
    tickers[0]->Wake();
    EXPECT_TRUE(first.WaitForTicks(3)) << "the tick's own Wake brings one more";
}

// Destroying a ticker waits for its running tick, and no tick of it comes
// after; the other engines go on ticking.
TEST(SimulatedTimerTickSourceTest, DestroyingATickerWaitsForItsTick) {
    SimulatedTimerTickSource source(1ms);
    TickSourceTestTarget held;
    TickSourceTestTarget other;
    held.wanted = 1000;
    held.holdTicks = true;
    auto heldTicker = source.CreateTicker(held);
    auto otherTicker = source.CreateTicker(other);
    heldTicker->Wake();
    {
        std::unique_lock lock(held.mutex);
        ASSERT_TRUE(held.changed.wait_for(lock, 60s, [&] { return held.inTick; }));
    }
    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        heldTicker.reset();
        destroyed = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(destroyed.load()) << "the tick is still running";
    {
        std::lock_guard lock(held.mutex);
        held.holdTicks = false;
    }
    held.changed.notify_all();
    destroyer.join();
    const int ticks = held.Ticks();
    other.wanted = 2;
    otherTicker->Wake();
    EXPECT_TRUE(other.WaitForTicks(2));
    EXPECT_EQ(held.Ticks(), ticks);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation
