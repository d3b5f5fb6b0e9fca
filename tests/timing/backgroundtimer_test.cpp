#include "timing/backgroundtimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/logcapture.h"
#include "support/signal.h"

namespace Corvelin::MotionControl::Timing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Testing::Signal;

// Records when each callback started, detects overlapping callbacks and runs
// an optional hook inside the callback.
class Recorder : public IBackgroundTimerElapsedCallback {
public:
    void BackgroundTimerElapsedCallback() override {
        if (++active_ > 1) {
            overlapped_ = true;
        }
        {
            std::lock_guard lock(mutex_);
            times_.push_back(Clock::now());
        }
        changed_.notify_all();
        if (hook) {
            hook();
        }
        --active_;
    }

    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return times_.size() >= count; });
    }

    std::vector<Clock::time_point> Times() {
        std::lock_guard lock(mutex_);
        return times_;
    }
    std::size_t Count() { return Times().size(); }
    bool Overlapped() const { return overlapped_; }

    std::function<void()> hook;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Clock::time_point> times_;
    std::atomic<int> active_{0};
    std::atomic<bool> overlapped_{false};
};

TEST(BackgroundTimerTest, FirstCallbackAfterOneIntervalAndNextCountedFromItsReturn) {
    Recorder recorder;
    recorder.hook = [] { std::this_thread::sleep_for(100ms); };  // the callback's own work
    BackgroundTimer timer(150ms, &recorder, nullptr);
    EXPECT_EQ(timer.GetInterval(), 150ms);

    const auto started = Clock::now();
    ASSERT_TRUE(timer.Start());
    EXPECT_TRUE(timer.IsStarted());
    ASSERT_TRUE(recorder.WaitForCount(3, 60s));
    timer.Stop();
    EXPECT_FALSE(timer.IsStarted());

    const auto times = recorder.Times();
    EXPECT_GE(times[0] - started, 150ms);
    EXPECT_LT(times[0] - started, 1500ms);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 250ms) << i;  // interval plus callback
        EXPECT_LT(times[i] - times[i - 1], 1500ms) << i;
    }
    EXPECT_FALSE(recorder.Overlapped());
}

TEST(BackgroundTimerTest, StopWakesTheTimerAtOnceWithoutACallback) {
    auto log = std::make_shared<Testing::LogCapture>();
    Recorder recorder;
    BackgroundTimer timer(std::chrono::milliseconds::max(), &recorder, log);  // deadline at the clock's end
    ASSERT_TRUE(timer.Start());
    const auto stopping = Clock::now();
    timer.Stop();
    EXPECT_LT(Clock::now() - stopping, 1s);
    EXPECT_EQ(recorder.Count(), 0u);
    EXPECT_TRUE(log->Entries().empty());
}

std::atomic<int> callbacksAfterStop{0};

// Marks itself stopped once Stop has returned; a callback after that is a
// fault, and one after destruction a use-after-free the sanitizer reports.
class StopProbe : public IBackgroundTimerElapsedCallback {
public:
    void BackgroundTimerElapsedCallback() override {
        if (stopped) {
            ++callbacksAfterStop;
        }
        ++calls;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (stopped) {
            ++callbacksAfterStop;
        }
    }
    std::atomic<bool> stopped{false};
    std::atomic<int> calls{0};
};

TEST(BackgroundTimerTest, NoCallbackRunsOnceStopHasReturned) {
    callbacksAfterStop = 0;
    for (int round = 0; round < 40; ++round) {
        auto probe = std::make_unique<StopProbe>();
        auto timer = std::make_unique<BackgroundTimer>(1ms, probe.get(), nullptr);
        ASSERT_TRUE(timer->Start());
        // Vary where Stop lands: before the first callback, or amid callbacks.
        for (int spin = 0; spin < round % 8 && probe->calls < round % 4; ++spin) {
            std::this_thread::sleep_for(1ms);
        }
        timer->Stop();
        probe->stopped = true;
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 3)));
        probe.reset();  // the owner frees its callback as soon as Stop returns
        timer.reset();
    }
    EXPECT_EQ(callbacksAfterStop, 0);
}

TEST(BackgroundTimerTest, StopWaitsForTheRunningCallback) {
    Recorder recorder;
    Signal inside;
    std::atomic<bool> finished{false};
    recorder.hook = [&] {
        inside.Set();
        std::this_thread::sleep_for(300ms);
        finished = true;
    };
    BackgroundTimer timer(1ms, &recorder, nullptr);
    ASSERT_TRUE(timer.Start());
    ASSERT_TRUE(inside.WaitFor(60s));
    timer.Stop();
    EXPECT_TRUE(finished);
}

// The worker gives up after its 2000 ms stop limit, but the owner may free the
// callback once Stop returns, so Stop still waits for a callback in flight.
TEST(BackgroundTimerTest, StopWaitsForACallbackPastTheStopLimit) {
    auto log = std::make_shared<Testing::LogCapture>();
    Recorder recorder;
    Signal inside;
    Signal release;
    std::atomic<bool> finished{false};
    recorder.hook = [&] {
        inside.Set();
        release.WaitFor(60s);
        finished = true;
    };
    BackgroundTimer timer(1ms, &recorder, log);
    ASSERT_TRUE(timer.Start());
    ASSERT_TRUE(inside.WaitFor(60s));

    const std::string overrun = "Worker thread's busy loop did not exit within 2000 milliseconds";
    std::thread releaser([&] {
        log->WaitFor(overrun, 60s);
        release.Set();
    });
    timer.Stop();
    EXPECT_TRUE(finished);
    releaser.join();
    EXPECT_EQ(log->Count(overrun), 1u);
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST(BackgroundTimerTest, StopFromInsideTheCallbackEndsTheTimerWithoutDeadlock) {
    Recorder recorder;
    BackgroundTimer timer(10ms, &recorder, nullptr);
    Signal returned;
    recorder.hook = [&] {
        timer.Stop();
        returned.Set();
    };
    ASSERT_TRUE(timer.Start());
    ASSERT_TRUE(returned.WaitFor(60s));
    EXPECT_FALSE(timer.IsStarted());
    timer.Stop();  // waits for the callback still on its way out
    // Absence can only be watched for a while: five intervals.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST(BackgroundTimerTest, CallbackMayDestroyItsOwnTimer) {
    // The orphaned timer thread still runs the rest of the callback after
    // the test may have ended, so the thread itself keeps the recorder and
    // the signal alive until it exits.
    auto recorder = std::make_shared<Recorder>();
    auto destroyed = std::make_shared<Signal>();
    auto timer = std::make_unique<BackgroundTimer>(5ms, recorder.get(), nullptr);
    recorder->hook = [&timer, destroyed, weakRecorder = std::weak_ptr<Recorder>(recorder)] {
        static thread_local std::shared_ptr<Recorder> keptByTimerThread;
        keptByTimerThread = weakRecorder.lock();
        timer.reset();
        destroyed->Set();
    };
    ASSERT_TRUE(timer->Start());
    ASSERT_TRUE(destroyed->WaitFor(60s));
    // Absence can only be watched for a while: six intervals.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(recorder->Count(), 1u);
}

TEST(BackgroundTimerTest, RestartCountsAFreshFirstInterval) {
    Recorder recorder;
    BackgroundTimer timer(200ms, &recorder, nullptr);
    ASSERT_TRUE(timer.Start());
    timer.Stop();
    EXPECT_EQ(recorder.Count(), 0u);

    const auto restarted = Clock::now();
    ASSERT_TRUE(timer.Start());
    ASSERT_TRUE(recorder.WaitForCount(1, 60s));
    EXPECT_GE(recorder.Times()[0] - restarted, 200ms);
}

TEST(BackgroundTimerTest, RestartFromInsideTheCallbackNeverOverlapsCallbacks) {
    Recorder recorder;
    BackgroundTimer timer(5ms, &recorder, nullptr);
    std::atomic<bool> restarted{false};
    recorder.hook = [&] {
        if (!restarted.exchange(true)) {
            timer.Stop();
            ASSERT_TRUE(timer.Start());
            std::this_thread::sleep_for(100ms);  // the new run's interval passes meanwhile
        }
    };
    ASSERT_TRUE(timer.Start());
    ASSERT_TRUE(recorder.WaitForCount(3, 60s));
    timer.Stop();
    EXPECT_FALSE(recorder.Overlapped());
}

TEST(BackgroundTimerTest, NullCallbackRunsAndSecondStartWarns) {
    auto log = std::make_shared<Testing::LogCapture>();
    BackgroundTimer timer(1ms, nullptr, log);
    ASSERT_TRUE(timer.Start());
    EXPECT_FALSE(timer.Start());
    EXPECT_EQ(log->Count("Worker thread already started"), 1u);
    timer.Stop();
    EXPECT_FALSE(timer.IsStarted());
    EXPECT_EQ(log->Entries().size(), 1u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Timing
