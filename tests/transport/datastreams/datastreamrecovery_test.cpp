/*
 * Tests the loop that reopens a lost connection. Constructing the recovery object runs the whole
 * loop, so the constructor returns once the stream is open, the wait is cancelled or there is
 * nothing to do. A fake stream counts and times the attempts, while the loop runs either directly
 * on the test's thread or on a worker that the test shuts down before checking the final counts.
 */
#include "transport/datastreams/datastreamrecovery.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace Corvelin::MotionControl::Transport::DataStreams {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A connection that opens on a chosen attempt (never when 0) and records when
// each attempt was made.
class FlakyStream : public IIsOpen, public IOpen {
public:
    explicit FlakyStream(int opensOnAttempt) : opensOnAttempt_(opensOnAttempt) {}

    bool IsOpen() override {
        std::lock_guard lock(mutex_);
        return open_;
    }

    void Open() override {
        {
            std::lock_guard lock(mutex_);
            attempts_.push_back(Clock::now());
            // The count includes the attempt just recorded, so it is at least 1 here and a chosen
            // attempt of 0 can't match. The match is exact: with 2 chosen, a third call would
            // close the stream again.
            open_ = static_cast<int>(attempts_.size()) == opensOnAttempt_;
        }
        // Notifying after the lock is released lets a woken waiter take the mutex at once.
        changed_.notify_all();
    }

    std::vector<Clock::time_point> Attempts() const {
        std::lock_guard lock(mutex_);
        return attempts_;
    }

    bool WaitForAttempts(std::size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        // The condition is tested before waiting too, so attempts made earlier are not missed; a
        // timeout gives false.
        return changed_.wait_for(lock, timeout, [&] { return attempts_.size() >= count; });
    }

private:
    const int opensOnAttempt_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Clock::time_point> attempts_;
    bool open_ = false;
};

// Runs the loop on a worker, as a stream kind does after an error.
struct RecoveryWorker {
    explicit RecoveryWorker(std::shared_ptr<FlakyStream> stream,
                            std::chrono::milliseconds retry = DataStreamRecovery::RetryInterval) {
        // The lambda holds its own reference to the stream, so the stream lives as long as the
        // body that uses it.
        started = worker.Start([stream, retry](Threading::WorkerContext& context) {
            DataStreamRecovery recovery(stream.get(), stream.get(), context, retry);
        });
    }

    Threading::WorkerThread worker;
    bool started = false;
};

TEST(DataStreamRecoveryTest, StreamThatOpensAtOnceIsOpenedOnceWithoutPause) {
    auto stream = std::make_shared<FlakyStream>(1);
    const auto begin = Clock::now();
    Threading::WorkerContext context;
    DataStreamRecovery recovery(stream.get(), stream.get(), context);

    EXPECT_EQ(stream->Attempts().size(), 1u);
    // Well below the 2500 ms retry interval, so a pause before or after the successful attempt
    // would show.
    EXPECT_LT(Clock::now() - begin, 1000ms);
    EXPECT_TRUE(context.IsWorkerEntered());
    EXPECT_TRUE(context.IsWorkerExited());
}

TEST(DataStreamRecoveryTest, OpenStreamOrMissingInterfaceMakesNoAttempt) {
    auto stream = std::make_shared<FlakyStream>(1);
    stream->Open();
    Threading::WorkerContext context;
    DataStreamRecovery recovery(stream.get(), stream.get(), context);
    // The single attempt is the manual Open above; recovery adds none, yet still marks the worker
    // as entered and exited.
    EXPECT_EQ(stream->Attempts().size(), 1u);
    EXPECT_TRUE(context.IsWorkerExited());

    auto closed = std::make_shared<FlakyStream>(0);
    Threading::WorkerContext untouched;
    DataStreamRecovery withoutOpen(closed.get(), nullptr, untouched);
    DataStreamRecovery withoutIsOpen(nullptr, closed.get(), untouched);
    EXPECT_TRUE(closed->Attempts().empty());
    // With either interface missing, the loop returns before it touches the context, unlike the
    // case of a stream already open.
    EXPECT_FALSE(untouched.IsWorkerEntered());
}

TEST(DataStreamRecoveryTest, RetriesAfterEachIntervalUntilOpen) {
    auto stream = std::make_shared<FlakyStream>(3);
    RecoveryWorker recovery(stream, 40ms);
    ASSERT_TRUE(recovery.started);

    ASSERT_TRUE(stream->WaitForAttempts(3, 60s));
    // The loop leaves by itself once the stream is open.
    recovery.worker.Shutdown();
    const auto attempts = stream->Attempts();
    ASSERT_EQ(attempts.size(), 3u);
    // Only a lower bound is checked, as a busy machine may stretch the wait but must not shorten
    // it.
    EXPECT_GE(attempts[1] - attempts[0], 40ms);
    EXPECT_GE(attempts[2] - attempts[1], 40ms);
}

TEST(DataStreamRecoveryTest, FirstAttemptIsImmediateAndCancelEndsTheRetryWait) {
    auto stream = std::make_shared<FlakyStream>(0);
    const auto begin = Clock::now();
    RecoveryWorker recovery(stream);
    ASSERT_TRUE(recovery.started);
    ASSERT_TRUE(stream->WaitForAttempts(1, 60s));
    EXPECT_LT(stream->Attempts()[0] - begin, 1000ms);

    // Now in the 2500 ms wait: a cancel must end it at once.
    const auto cancelAt = Clock::now();
    recovery.worker.Shutdown();
    // The limit lies under the 2500 ms interval, so passing means the wait was cut short and did
    // not simply run out.
    EXPECT_LT(Clock::now() - cancelAt, 1000ms);
    EXPECT_EQ(stream->Attempts().size(), 1u);
    EXPECT_TRUE(recovery.worker.IsWorkerExited());
}

// The form the reader threads use: the body reaches its worker through the
// void* overload and the WorkerThread itself.
struct ThreadBodyArgument {
    FlakyStream* stream;
    Threading::WorkerThread* worker;
};

void RunRecovery(void* argument) {
    auto* context = static_cast<ThreadBodyArgument*>(argument);
    // The worker itself stands in for the context, so a Shutdown from the test can reach this
    // loop's wait.
    DataStreamRecovery recovery(context->stream, context->stream, *context->worker, 30ms);
}

TEST(DataStreamRecoveryTest, RunsOnWorkerThreadStartedWithFunctionAndArgument) {
    FlakyStream stream(2);
    Threading::WorkerThread worker;
    ThreadBodyArgument argument{&stream, &worker};
    ASSERT_TRUE(worker.Start(&RunRecovery, &argument));
    ASSERT_TRUE(stream.WaitForAttempts(2, 60s));
    worker.Shutdown();
    // The first attempt fails, the second opens after the 30 ms wait, and the loop ends without a
    // third.
    EXPECT_EQ(stream.Attempts().size(), 2u);
    EXPECT_TRUE(stream.IsOpen());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Transport::DataStreams
