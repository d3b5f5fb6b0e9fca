#include "threading/callbackdelivery.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "threading/deferredcallbacks.h"
#include "threading/heldbatch.h"
#include "threading/handedoffwork.h"
#include "threading/ithreadlog.h"
#include "threading/workerthread.h"

namespace Corvelin::MotionControl::Threading {
namespace {

using namespace std::chrono_literals;

constexpr auto Patience = 60s;

CallbackDelivery::Calls CallsOf(std::vector<std::function<void()>> calls) {
    CallbackDelivery::Calls held;
    for (auto& call : calls) {
        held.emplace_back(std::move(call));
    }
    return held;
}

// A marked thread's held-back calls run on the delivery's thread, in order,
// after the thread has let go; a call made there raises callbacks that run
// at its end on that thread, as on an application thread.
TEST(CallbackDeliveryTest, AMarkedThreadHandsItsCallbacksOverInOrderAndTheyRunAsOnAnApplicationThread) {
    CallbackDelivery delivery;
    std::mutex mutex;
    std::string order;
    std::vector<std::thread::id> threads;
    std::promise<void> done;
    const auto record = [&](char name) {
        std::lock_guard lock(mutex);
        order += name;
        threads.push_back(std::this_thread::get_id());
    };
    std::thread marked([&] {
        const CallbackDelivery::Mark mark(delivery);
        EXPECT_TRUE(DeferredCallbacks::IsHoldingBack());
        {
            const DeferredCallbacks::Scope read;
            DeferredCallbacks::Run([&] {
                record('a');
                // The callback's own library call: what it raises runs at
                // its end.
                {
                    const DeferredCallbacks::Scope call;
                    DeferredCallbacks::Run([&] { record('b'); });
                    record('c');
                }
                record('d');
            });
            DeferredCallbacks::RunHeldBackIfUnlocked();
            DeferredCallbacks::Run([&] { record('e'); });
        }
        // Outside any scope: handed over at once, behind the others.
        DeferredCallbacks::Run([&] {
            record('f');
            done.set_value();
        });
    });
    ASSERT_EQ(done.get_future().wait_for(Patience), std::future_status::ready);
    const std::thread::id markedThread = marked.get_id();
    marked.join();
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, "acbdef");
    ASSERT_EQ(threads.size(), 6u);
    for (std::size_t call = 0; call < threads.size(); ++call) {
        EXPECT_NE(threads[call], markedThread) << order[call];
        EXPECT_EQ(threads[call], threads[0]);
    }
}

// A hand-over opened inside another to the same delivery (a stream's error
// met by a write inside a callback's call to the stream's device) hands
// what that one holds, its own calls behind, once it closes: what the
// delivery's own threads hand before the call ends (the stream's opening
// again) comes after it, not before.
TEST(CallbackDeliveryTest, AHandOverInsideAnotherToTheSameDeliveryHandsWhatBothHoldWhenItCloses) {
    std::mutex mutex;
    std::condition_variable changed;
    std::string order;
    const auto record = [&](char name) {
        {
            std::lock_guard lock(mutex);
            order += name;
        }
        changed.notify_all();
    };
    // Stopped first, running what waits, when the test ends.
    CallbackDelivery delivery;
    {
        const DeferredCallbacks::HandOver call(delivery);
        // Raised by the call before the failure (its sent packet).
        DeferredCallbacks::Run([&] { record('a'); });
        {
            const DeferredCallbacks::HandOver error(delivery);
            DeferredCallbacks::Run([&] { record('b'); });
        }
        // A marked thread hands its own while the call goes on.
        std::thread reconnect([&] {
            const CallbackDelivery::Mark mark(delivery);
            DeferredCallbacks::Run([&] { record('c'); });
        });
        reconnect.join();
        DeferredCallbacks::Run([&] { record('d'); });
    }
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, Patience, [&] { return order.size() == 4; })) << order;
    EXPECT_EQ(order, "abcd");
}

// A call that waits for what the handing thread does next gets it: the
// handing thread never waits for a call.
TEST(CallbackDeliveryTest, ACallbackWaitingForItsHandingThreadIsAnswered) {
    CallbackDelivery delivery;
    std::promise<void> reply;
    std::promise<bool> answered;
    auto calls = CallsOf({[&] { answered.set_value(reply.get_future().wait_for(Patience) == std::future_status::ready); }});
    ASSERT_TRUE(delivery.Hand(calls));
    EXPECT_TRUE(calls.empty());
    reply.set_value();
    EXPECT_TRUE(answered.get_future().get());
}

// Records the Warnings a delivery tells.
class WarningLog : public IThreadLog {
public:
    void LogThreadWarning(const std::string& text) override {
        {
            std::lock_guard lock(mutex_);
            warnings_.push_back(text);
        }
        changed_.notify_all();
    }
    void LogThreadError(const std::string& /*text*/) override {}
    std::vector<std::string> Warnings() const {
        std::lock_guard lock(mutex_);
        return warnings_;
    }
    // Waits until `count` Warnings are told; false at Patience.
    bool WaitForWarnings(std::size_t count) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, Patience, [&] { return warnings_.size() >= count; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> warnings_;
};

// A delivery whose first call waits until Release: what is handed over
// meanwhile waits behind it.
struct HeldDelivery {
    HeldDelivery() { delivery.Initialize(log); }
    // False when the first call did not start.
    bool Hold() {
        auto first = CallsOf({[this] {
            started.set_value();
            released.wait();
        }});
        return delivery.Hand(first) && started.get_future().wait_for(Patience) == std::future_status::ready;
    }
    void Release() { release.set_value(); }

    const std::shared_ptr<WarningLog> log = std::make_shared<WarningLog>();
    CallbackDelivery delivery;
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
};

// While a call waits, a hand-over never waits: calls that may be left out
// are held up to the bound and the rest counted and told at once; a call
// that must come is held beyond it. Once the call returns, what was held
// runs in order, and room is there again; what is left out and not yet
// told is told once the delivery has caught up, before it stops.
TEST(CallbackDeliveryTest, AHandOverNeverWaitsAndWhatPassesTheBoundIsCountedAndTold) {
    HeldDelivery held;
    const auto& log = held.log;
    CallbackDelivery& delivery = held.delivery;
    std::vector<int> ran;
    ASSERT_TRUE(held.Hold());
    // Each counts an eighth of the bound and its small place in the queue:
    // seven fit beside the waiting call.
    constexpr std::size_t Eighth = CallbackDelivery::MaxHeldBytes / 8;
    const std::string bound = std::to_string(CallbackDelivery::MaxHeldBytes / (1024 * 1024)) + " MiB";
    CallbackDelivery::Calls calls;
    for (int call = 0; call < 10; ++call) {
        calls.emplace_back([&ran, call] { ran.push_back(call); }, Eighth);
    }
    calls.emplace_back([&ran] { ran.push_back(100); });
    ASSERT_TRUE(delivery.Hand(calls));
    EXPECT_TRUE(calls.empty());
    const std::vector<std::string> told{"Callbacks fell behind: 3 callbacks were left out, those waiting before "
                                        "them holding more than " + bound};
    EXPECT_EQ(log->Warnings(), told);
    // Still full: left out, and told later.
    CallbackDelivery::Calls more;
    more.emplace_back([&ran] { ran.push_back(200); }, Eighth);
    ASSERT_TRUE(delivery.Hand(more));
    EXPECT_EQ(log->Warnings(), told);

    held.Release();
    std::promise<void> last;
    CallbackDelivery::Calls after;
    after.emplace_back(
        [&] {
            ran.push_back(300);
            last.set_value();
        },
        Eighth);
    // Room again once those before it have run: the call that ends them
    // waits for them.
    std::promise<void> drained;
    CallbackDelivery::Calls marker = CallsOf({[&] { drained.set_value(); }});
    ASSERT_TRUE(delivery.Hand(marker));
    ASSERT_EQ(drained.get_future().wait_for(Patience), std::future_status::ready);
    ASSERT_TRUE(delivery.Hand(after));
    ASSERT_EQ(last.get_future().wait_for(Patience), std::future_status::ready);
    // Told once caught up, well within the Warnings' spacing: not left to
    // the stop.
    EXPECT_TRUE(log->WaitForWarnings(2));
    const std::vector<std::string> caughtUp{told[0], "Callbacks fell behind: 1 callback was left out, those waiting "
                                                     "before them holding more than " + bound};
    EXPECT_EQ(log->Warnings(), caughtUp);
    delivery.Stop();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 100, 300}));
    EXPECT_EQ(log->Warnings(), caughtUp);
}

// Calls held together in one (see HeldBatch) and left out together are
// each counted: those delivered and those told make up all that was raised.
TEST(CallbackDeliveryTest, CallsLeftOutTogetherAreEachCounted) {
    HeldDelivery held;
    const auto& log = held.log;
    CallbackDelivery& delivery = held.delivery;
    ASSERT_TRUE(held.Hold());
    // Nearly the whole bound waits: five calls of a batch do not fit.
    CallbackDelivery::Calls filling;
    filling.emplace_back([] {}, CallbackDelivery::MaxHeldBytes - 256);
    ASSERT_TRUE(delivery.Hand(filling));
    const auto target = std::make_shared<int>(0);
    const HeldBatch::Run run = [](void* counter, const HeldBatch::Words&, const std::byte*, std::size_t) {
        ++*static_cast<int*>(counter);
    };
    const std::string payload(100, 'x');
    CallbackDelivery::Calls batch;
    for (int call = 0; call < 5; ++call) {
        HeldBatch::Add(batch, target, run, {1, 0}, {}, std::as_bytes(std::span(payload)));
    }
    ASSERT_TRUE(delivery.Hand(batch));
    const std::string bound = std::to_string(CallbackDelivery::MaxHeldBytes / (1024 * 1024)) + " MiB";
    EXPECT_EQ(log->Warnings(), (std::vector<std::string>{"Callbacks fell behind: 5 callbacks were left out, those "
                                                         "waiting before them holding more than " + bound}));
    held.Release();
    delivery.Stop();
    EXPECT_EQ(*target, 0);
    EXPECT_EQ(target.use_count(), 1);
}

// The owner is held from the first call handed over until the last has run,
// and let go on the delivery's thread; a delivery destroyed by its own call
// neither waits for itself nor drops what waits.
TEST(CallbackDeliveryTest, TheOwnerIsHeldWhileCallsWaitAndTheDeliveryMayEndOnItsOwnThread) {
    std::atomic<int> holds{0};
    std::promise<std::thread::id> letGoOn;
    auto delivery = std::make_shared<CallbackDelivery>([&]() -> std::shared_ptr<void> {
        ++holds;
        return std::shared_ptr<void>(&holds, [&](void*) {
            --holds;
            letGoOn.set_value(std::this_thread::get_id());
        });
    });
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id deliveryThread;
    std::atomic<bool> ranAfter{false};
    auto calls = CallsOf({[&] {
                              deliveryThread = std::this_thread::get_id();
                              EXPECT_EQ(CallbackDelivery::WhereCallbacksRun(), delivery->Place());
                              released.wait();
                              // Its owner lets it go from its own call.
                              delivery.reset();
                          },
                          [&] { ranAfter = true; }});
    ASSERT_TRUE(delivery->Hand(calls));
    EXPECT_EQ(holds.load(), 1);
    EXPECT_NE(CallbackDelivery::WhereCallbacksRun(), delivery->Place());
    release.set_value();
    auto letGo = letGoOn.get_future();
    ASSERT_EQ(letGo.wait_for(Patience), std::future_status::ready);
    EXPECT_EQ(letGo.get(), deliveryThread);
    EXPECT_EQ(holds.load(), 0);
    EXPECT_TRUE(ranAfter.load());
    HandedOffWork::WaitUntilEnded();
}

// The line a late start of the delivery's thread logs reaches a logger that
// hands the line's callback to that very delivery, as the logging service
// does on a thread marked with it: the hand-over does not wait for the
// start that is logging it, and the call runs.
struct HandingLog : IThreadLog {
    void LogThreadWarning(const std::string& /*text*/) override {
        CallbackDelivery::Calls calls = CallsOf({[this] { ran.set_value(); }});
        handed = delivery->Hand(calls);
    }
    void LogThreadError(const std::string& text) override { LogThreadWarning(text); }

    CallbackDelivery* delivery = nullptr;
    std::atomic<bool> handed{false};
    std::promise<void> ran;
};

void LateUntilTheStartStopsWaiting(WorkerContext& context) {
    static_cast<void>(context.WaitFor(WorkerThread::StartLimit + 500ms));
}

TEST(CallbackDeliveryTest, ALineItsStartLogsMayBeHandedToTheDeliveryItself) {
    WorkerThread::ResetLineSpacing();
    // Both outlive a hand-over left hanging, should the test fail.
    auto* const log = new HandingLog();
    auto* const delivery = new CallbackDelivery();
    auto shared = std::shared_ptr<HandingLog>(log, [](HandingLog*) {});
    delivery->Initialize(shared);
    log->delivery = delivery;
    WorkerThread::SetBodyStartDelay(&LateUntilTheStartStopsWaiting);
    // On a thread left behind should the hand-over never return: a failure
    // ends the test rather than waits for that thread.
    auto handed = std::make_shared<std::promise<bool>>();
    auto handing = handed->get_future();
    std::thread hand([delivery, handed] {
        CallbackDelivery::Calls calls = CallsOf({[] {}});
        handed->set_value(delivery->Hand(calls));
    });
    const bool returned = handing.wait_for(Patience) == std::future_status::ready;
    WorkerThread::SetBodyStartDelay(nullptr);
    if (!returned) {
        hand.detach();
        FAIL() << "the hand-over waited for its own start";
    }
    hand.join();
    EXPECT_TRUE(handing.get());
    EXPECT_TRUE(log->handed);
    EXPECT_EQ(log->ran.get_future().wait_for(Patience), std::future_status::ready);
    delete delivery;
    delete log;
}

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
