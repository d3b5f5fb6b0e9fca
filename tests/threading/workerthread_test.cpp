#include "threading/workerthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/logcapture.h"
#include "support/signal.h"
#include "support/testchild.h"
#include "support/threadcensus.h"
#include "threading/handedoffwork.h"

namespace Corvelin::MotionControl::Threading {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Logging::LogCategory;
using Logging::LogLevel;

constexpr auto kGenerous = 1500ms;  // well below the 2000 ms limits
// For what happens eventually; the wait ends as soon as it has.
constexpr auto kEventually = 60s;

using Testing::Signal;

// A body that behaves: enters, waits for the cancel, exits.
void WellBehaved(WorkerContext& context) {
    context.NotifyWorkerEntered();
    while (!context.WaitFor(1h)) {
    }
    context.NotifyWorkerExited();
}

class WorkerThreadTest : public ::testing::Test {
protected:
    WorkerThreadTest() { worker_.Initialize(log_); }

    std::shared_ptr<Testing::LogCapture> log_ = std::make_shared<Testing::LogCapture>();
    WorkerThread worker_;
};

TEST_F(WorkerThreadTest, StartReturnsOnEntryAndShutdownWakesTheCancelWait) {
    const auto started = Clock::now();
    ASSERT_TRUE(worker_.Start(WellBehaved));
    EXPECT_LT(Clock::now() - started, kGenerous);
    EXPECT_TRUE(worker_.IsStarted());
    EXPECT_TRUE(worker_.IsWorkerRunning());
    EXPECT_FALSE(worker_.IsCancelRequested());

    // The body sleeps an hour per wait: only the cancel wake-up ends it.
    const auto stopping = Clock::now();
    worker_.Shutdown();
    EXPECT_LT(Clock::now() - stopping, kGenerous);
    EXPECT_FALSE(worker_.IsStarted());
    EXPECT_TRUE(worker_.IsCancelRequested());
    EXPECT_TRUE(worker_.IsWorkerExited());
    EXPECT_FALSE(worker_.IsWorkerRunning());
    EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(WorkerThreadTest, StartWhileStartedWarnsAndLeavesTheFirstRunning) {
    ASSERT_TRUE(worker_.Start(WellBehaved));
    EXPECT_FALSE(worker_.Start(WellBehaved));
    const auto entries = log_->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "Worker thread already started");
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].category, LogCategory::Internal);
    EXPECT_TRUE(worker_.IsStarted());
    EXPECT_TRUE(worker_.IsWorkerRunning());
    EXPECT_FALSE(worker_.IsCancelRequested());
}

TEST_F(WorkerThreadTest, EmptyBodiesAreRefusedSilently) {
    EXPECT_FALSE(worker_.Start(WorkerThread::Body{}));
    EXPECT_FALSE(worker_.Start(nullptr, nullptr));
    EXPECT_FALSE(worker_.IsStarted());
    EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(WorkerThreadTest, ShutdownWithoutStartOrTwiceIsSilent) {
    worker_.Shutdown();
    ASSERT_TRUE(worker_.Start(WellBehaved));
    worker_.Shutdown();
    const auto again = Clock::now();
    worker_.Shutdown();
    EXPECT_LT(Clock::now() - again, kGenerous);
    EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(WorkerThreadTest, RestartClearsTheCancelFlag) {
    ASSERT_TRUE(worker_.Start(WellBehaved));
    worker_.Shutdown();
    ASSERT_TRUE(worker_.IsCancelRequested());
    ASSERT_TRUE(worker_.Start(WellBehaved));
    EXPECT_FALSE(worker_.IsCancelRequested());
    EXPECT_TRUE(worker_.IsWorkerRunning());
    EXPECT_FALSE(worker_.IsWorkerExited());
}

TEST_F(WorkerThreadTest, BodyThatEndsByItselfIsStillStartedAndJoinsQuietly) {
    auto done = std::make_shared<Signal>();
    ASSERT_TRUE(worker_.Start([done](WorkerContext& context) {
        context.NotifyWorkerEntered();
        context.NotifyWorkerExited();
        done->Set();
    }));
    ASSERT_TRUE(done->WaitFor(kEventually));
    EXPECT_TRUE(worker_.IsStarted());
    EXPECT_FALSE(worker_.IsWorkerRunning());
    worker_.Shutdown();
    EXPECT_FALSE(worker_.IsStarted());
    EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(WorkerThreadTest, BodyThatReturnsOrThrowsWithoutReportingCountsAsExited) {
    ASSERT_TRUE(worker_.Start([](WorkerContext& context) {
        context.NotifyWorkerEntered();
        throw 42;
    }));
    const auto stopping = Clock::now();
    worker_.Shutdown();
    EXPECT_LT(Clock::now() - stopping, kGenerous);
    EXPECT_TRUE(worker_.IsWorkerExited());
    EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(WorkerThreadTest, ShutdownFromTheBodyItselfDoesNotDeadlock) {
    auto stopped = std::make_shared<Signal>();
    auto exited = std::make_shared<Signal>();
    WorkerThread* worker = &worker_;
    ASSERT_TRUE(worker_.Start([worker, stopped, exited](WorkerContext& context) {
        context.NotifyWorkerEntered();
        worker->Shutdown();
        stopped->Set();
        EXPECT_TRUE(context.IsCancelRequested());
        context.NotifyWorkerExited();
        exited->Set();
    }));
    ASSERT_TRUE(stopped->WaitFor(kEventually));
    ASSERT_TRUE(exited->WaitFor(kEventually));
    EXPECT_FALSE(worker_.IsStarted());
    EXPECT_TRUE(worker_.IsCancelRequested());
    EXPECT_TRUE(log_->Entries().empty());
}

// A body that stopped its own worker, the last stop of the process (a
// simulated controller freed on its own tick thread at the end of a
// session), is joined when the process exits: the child below ends with 0
// where the thread sanitizer would report a finished thread never joined.
constexpr char SelfStoppedChildMark[] = "ZORV_SELF_STOPPED_WORKER_CHILD";

TEST(WorkerThreadExitTest, ABodyThatStoppedItselfLastIsJoinedAtExit) {
    EXPECT_EQ(Testing::RunTestChild("WorkerThreadExitChild.StopsItsOwnWorkerAndExits", SelfStoppedChildMark, 120s),
              0);
}

TEST(WorkerThreadExitChild, StopsItsOwnWorkerAndExits) {
    if (std::getenv(SelfStoppedChildMark) == nullptr) {
        GTEST_SKIP() << "the child of ABodyThatStoppedItselfLastIsJoinedAtExit; does nothing by itself";
    }
    const Testing::ThreadCensus threads;
    auto worker = std::make_unique<WorkerThread>();
    WorkerThread* const owner = worker.get();
    ASSERT_TRUE(worker->Start([owner](WorkerContext& context) {
        context.NotifyWorkerEntered();
        owner->Shutdown();
        context.NotifyWorkerExited();
    }));
    ASSERT_TRUE(threads.WaitUntilStartedThreadsEnd());
    worker.reset();
}

// The void* overload: the body reaches the worker through its argument, and
// its calls address its own run even once the worker has been restarted.
struct LegacyOwner {
    WorkerThread worker;
    Signal selfStopped;
    Signal release;
    Signal done;
    std::atomic<bool> sawOwnCancel{false};
};

void LegacyBody(void* argument) {
    auto* owner = static_cast<LegacyOwner*>(argument);
    owner->worker.NotifyWorkerEntered();
    owner->worker.Shutdown();  // detach ourselves, then outlive the run
    owner->selfStopped.Set();
    owner->release.WaitFor(5s);
    owner->sawOwnCancel = owner->worker.IsCancelRequested();
    owner->worker.NotifyWorkerExited();
    owner->done.Set();
}

void LegacyLoop(void* argument) {
    auto* worker = static_cast<WorkerThread*>(argument);
    worker->NotifyWorkerEntered();
    while (!worker->WaitFor(1h)) {
    }
    worker->NotifyWorkerExited();
}

TEST(WorkerThreadLegacyTest, BodyThroughVoidPointerStartsAndStops) {
    WorkerThread worker;
    ASSERT_TRUE(worker.Start(LegacyLoop, &worker));
    EXPECT_TRUE(worker.IsWorkerRunning());
    const auto stopping = Clock::now();
    worker.Shutdown();
    EXPECT_LT(Clock::now() - stopping, kGenerous);
    EXPECT_TRUE(worker.IsWorkerExited());
}

TEST(WorkerThreadLegacyTest, LateBodyAddressesItsOwnRunAfterRestart) {
    LegacyOwner owner;
    ASSERT_TRUE(owner.worker.Start(LegacyBody, &owner));
    ASSERT_TRUE(owner.selfStopped.WaitFor(kEventually));

    ASSERT_TRUE(owner.worker.Start(WellBehaved));
    owner.release.Set();
    ASSERT_TRUE(owner.done.WaitFor(kEventually));
    EXPECT_TRUE(owner.sawOwnCancel);
    // The old body's exit report did not end the new run.
    EXPECT_FALSE(owner.worker.IsCancelRequested());
    EXPECT_TRUE(owner.worker.IsWorkerRunning());
}

// A body that has not entered by the start limit (its thread begun late,
// or slow to report) keeps its start: the start says so once and returns,
// and the body goes on; a stop then ends it as any other.
TEST(WorkerThreadLimitTest, BodyNotEnteredByTheLimitKeepsItsStartWithOneWarning) {
    WorkerThread::ResetLineSpacing();
    auto log = std::make_shared<Testing::LogCapture>();
    WorkerThread worker;
    worker.Initialize(log);
    auto release = std::make_shared<Signal>();
    auto entered = std::make_shared<Signal>();
    auto exited = std::make_shared<Signal>();
    ASSERT_TRUE(worker.Start([release, entered, exited](WorkerContext& context) {
        // Reports entering only once released (or stopped, should the
        // start have failed).
        while (!release->WaitFor(10ms) && !context.IsCancelRequested()) {
        }
        context.NotifyWorkerEntered();
        entered->Set();
        context.WaitFor(1h);
        exited->Set();
    }));
    EXPECT_TRUE(worker.IsStarted());
    EXPECT_FALSE(worker.IsCancelRequested());
    release->Set();
    EXPECT_TRUE(entered->WaitFor(kEventually));
    worker.Shutdown();
    EXPECT_TRUE(exited->WaitFor(kEventually));

    const auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "Worker thread did not start within 2000 milliseconds: it runs once it starts");
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].category, LogCategory::Internal);
}

// A stop made while the start waits for its body (the owner letting go on
// another thread) ends the run before the body begins: the start gives up
// at once, with nothing to report. Many such starts end well within the
// guard, which starts waiting out their limit each could never meet.
WorkerThread* g_stoppedWhileStarting = nullptr;

void StopBeforeTheBodyBegins(WorkerContext& /*context*/) { g_stoppedWhileStarting->RequestStop(); }

TEST(WorkerThreadLimitTest, AStopBeforeTheBodyBeganEndsTheStartAtOnceWithoutALine) {
    constexpr int Starts = 40;
    auto log = std::make_shared<Testing::LogCapture>();
    WorkerThread worker;
    worker.Initialize(log);
    g_stoppedWhileStarting = &worker;
    auto ran = std::make_shared<std::atomic<bool>>(false);
    WorkerThread::SetBodyStartDelay(&StopBeforeTheBodyBegins);
    auto starts = std::async(std::launch::async, [&worker, ran] {
        int refused = 0;
        for (int start = 0; start < Starts; ++start) {
            refused += worker.Start([ran](WorkerContext& context) {
                *ran = true;
                context.NotifyWorkerEntered();
            })
                           ? 0
                           : 1;
        }
        return refused;
    });
    const bool ended = starts.wait_for(60s) == std::future_status::ready;
    // Past the guard the starts still end, each at its limit.
    const int refused = starts.get();
    WorkerThread::SetBodyStartDelay(nullptr);
    EXPECT_TRUE(ended) << "the starts waited out their limit";
    EXPECT_EQ(refused, Starts);
    EXPECT_FALSE(*ran);
    EXPECT_FALSE(worker.IsStarted());
    EXPECT_TRUE(log->Entries().empty()) << log->Entries().front().text;
}

// A body whose thread the system begins only after its start has passed
// the limit (a loaded machine): the delay below holds the thread before its
// first instruction until released. Static: a thread left running would
// outlive the test.
struct LateStart {
    std::atomic<int> delays{0};
    std::atomic<bool> delayReturned{false};
    std::atomic<int> bodyRuns{0};
    Signal release;
};
LateStart g_lateStart;
LateStart g_stoppedLateStart;

void DelayUntilReleased(LateStart& late) {
    ++late.delays;
    late.release.WaitFor(1h);
    late.delayReturned = true;
}

void DelayFirstStartUntilReleased(WorkerContext& /*context*/) { DelayUntilReleased(g_lateStart); }
void DelayStoppedStartUntilReleased(WorkerContext& /*context*/) { DelayUntilReleased(g_stoppedLateStart); }

// Its start returns once past the limit, and the body runs once the thread
// begins: once, and it is that run's, stopped by the next shutdown.
TEST(WorkerThreadLimitTest, BodyWhoseThreadBeginsPastTheLimitRunsOnceItBegins) {
    WorkerThread::SetBodyStartDelay(&DelayFirstStartUntilReleased);
    WorkerThread worker;
    auto entered = std::make_shared<Signal>();
    const bool started = worker.Start([entered](WorkerContext& context) {
        ++g_lateStart.bodyRuns;
        context.NotifyWorkerEntered();
        entered->Set();
        context.WaitFor(1h);
        context.NotifyWorkerExited();
    });
    WorkerThread::SetBodyStartDelay(nullptr);
    g_lateStart.release.Set();
    ASSERT_TRUE(started);
    ASSERT_TRUE(entered->WaitFor(kEventually));
    EXPECT_TRUE(worker.IsWorkerRunning());
    worker.Shutdown();
    EXPECT_TRUE(worker.IsWorkerExited());
    EXPECT_EQ(g_lateStart.bodyRuns.load(), 1);
}

// Stopped before its thread begins, the run is over: the stop returns
// without waiting for the thread, the body never runs however late the
// thread begins, and the thread is joined.
TEST(WorkerThreadLimitTest, BodyWhoseThreadIsStoppedBeforeItBeginsNeverRunsAndIsJoined) {
    WorkerThread::SetBodyStartDelay(&DelayStoppedStartUntilReleased);
    WorkerThread worker;
    const bool started = worker.Start([](WorkerContext& context) {
        ++g_stoppedLateStart.bodyRuns;
        context.NotifyWorkerEntered();
        context.NotifyWorkerExited();
    });
    WorkerThread::SetBodyStartDelay(nullptr);
    EXPECT_TRUE(started);
    EXPECT_EQ(g_stoppedLateStart.delays.load(), 1);
    worker.Shutdown();
    EXPECT_FALSE(worker.IsStarted());
    // The thread is still held back: the stop did not wait for it.
    EXPECT_FALSE(g_stoppedLateStart.delayReturned);
    g_stoppedLateStart.release.Set();
    HandedOffWork::WaitUntilEnded();
    EXPECT_TRUE(g_stoppedLateStart.delayReturned) << "the late thread was not joined";
    EXPECT_EQ(g_stoppedLateStart.bodyRuns.load(), 0);
}

// Shared with an overrunning body that outlives its WorkerThread; the body
// writes into it late, which must be memory-safe.
struct OverrunState {
    Signal entered;
    Signal release;
    Signal done;
    std::atomic<bool> sawCancel{false};
    std::atomic<int> lateWrites{0};
};

TEST(WorkerThreadLimitTest, OverrunningBodyIsLeftToEndAndOutlivesItsOwnerSafely) {
    auto log = std::make_shared<Testing::LogCapture>();
    auto state = std::make_shared<OverrunState>();
    auto worker = std::make_unique<WorkerThread>();
    worker->Initialize(log);
    ASSERT_TRUE(worker->Start([state](WorkerContext& context) {
        context.NotifyWorkerEntered();
        state->entered.Set();
        state->release.WaitFor(10s);  // ignores the cancel flag
        state->sawCancel = context.IsCancelRequested();
        state->lateWrites++;
        context.NotifyWorkerExited();
        state->done.Set();
    }));
    ASSERT_TRUE(state->entered.WaitFor(kEventually));

    const auto stopping = Clock::now();
    worker->Shutdown();
    const auto took = Clock::now() - stopping;
    EXPECT_GE(took, 1900ms);
    EXPECT_LT(took, 4s);
    EXPECT_FALSE(worker->IsWorkerRunning());
    EXPECT_FALSE(worker->IsStarted());
    const auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "Worker thread's busy loop did not exit within 2000 milliseconds");
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].category, LogCategory::Internal);

    // The owner goes away while the body still runs; the body then finishes
    // touching only what it shares.
    worker.reset();
    state->release.Set();
    ASSERT_TRUE(state->done.WaitFor(kEventually));
    EXPECT_TRUE(state->sawCancel);
    EXPECT_EQ(state->lateWrites, 1);
    HandedOffWork::WaitUntilEnded();
}

TEST(WorkerThreadLimitTest, WorkerWithoutLoggerStaysSilentAndWorks) {
    WorkerThread worker;
    ASSERT_TRUE(worker.Start(WellBehaved));
    EXPECT_FALSE(worker.Start(WellBehaved));
    worker.Shutdown();
    EXPECT_FALSE(worker.IsStarted());
}

// A stop made while the start waits for a thread that has not begun yet
// ends the start at once: that run never enters. Many such starts end well
// within the guard, which starts waiting out their limit could never meet.
WorkerThread* g_stoppedBeforeItsThreadBegan = nullptr;
Signal* g_threadsMayBegin = nullptr;

void StopAndHoldTheThread(WorkerContext& /*context*/) {
    g_stoppedBeforeItsThreadBegan->RequestStop();
    static_cast<void>(g_threadsMayBegin->WaitFor(1h));
}

TEST(WorkerThreadLimitTest, AStopBeforeTheThreadBeganEndsTheStartAtOnce) {
    constexpr int Starts = 40;
    WorkerThread worker;
    Signal threadsMayBegin;
    g_stoppedBeforeItsThreadBegan = &worker;
    g_threadsMayBegin = &threadsMayBegin;
    WorkerThread::SetBodyStartDelay(&StopAndHoldTheThread);
    auto starts = std::async(std::launch::async, [&worker] {
        int refused = 0;
        for (int start = 0; start < Starts; ++start) {
            refused += worker.Start(WellBehaved) ? 0 : 1;
        }
        return refused;
    });
    const bool ended = starts.wait_for(60s) == std::future_status::ready;
    const int refused = starts.get();
    WorkerThread::SetBodyStartDelay(nullptr);
    threadsMayBegin.Set();
    HandedOffWork::WaitUntilEnded();
    EXPECT_TRUE(ended) << "the starts waited out their limit";
    EXPECT_EQ(refused, Starts);
}

// Late starts, two of each kind of worker and one of a worker of no kind:
// each kind says so once, its kind named, however many of its workers
// are late.
void LateUntilTheLimitHasPassed(WorkerContext& context) {
    // Until the start has stopped waiting for it; a stop ends it sooner.
    static_cast<void>(context.WaitFor(WorkerThread::StartLimit + 500ms));
}

TEST(WorkerThreadLimitTest, ALateStartIsToldOnceForEachKindOfWorker) {
    WorkerThread::ResetLineSpacing();
    auto log = std::make_shared<Testing::LogCapture>();
    const char* const kinds[] = {"stream reader", "timer", nullptr};
    WorkerThread::SetBodyStartDelay(&LateUntilTheLimitHasPassed);
    for (const char* kind : kinds) {
        for (int start = 0; start < 2; ++start) {
            WorkerThread worker;
            worker.Initialize(log, kind);
            EXPECT_TRUE(worker.Start(WellBehaved));
            worker.Shutdown();
        }
    }
    WorkerThread::SetBodyStartDelay(nullptr);
    std::vector<std::string> lines;
    for (const auto& entry : log->Entries()) {
        EXPECT_EQ(entry.level, LogLevel::Warning);
        lines.push_back(entry.text);
    }
    const std::string late = "Worker thread did not start within 2000 milliseconds: it runs once it starts";
    EXPECT_EQ(lines, (std::vector<std::string>{late + " (stream reader)", late + " (timer)", late}));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
