#include "threading/callbackdelivery.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "threading/deferredcallbacks.h"
#include "threading/workerthread.h"

namespace Corvelin::MotionControl::Threading {
namespace {

using namespace std::chrono_literals;

constexpr auto Patience = 60s;

CallbackDelivery::Calls CallsOf(std::vector<CallbackDelivery::Call> calls) {
    return CallbackDelivery::Calls(calls.begin(), calls.end());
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

// A call that waits for what the handing thread does next gets it: the
// handing thread never waits for a call, only for room.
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

// While a call waits, at most MaxPending calls are kept; one more waits for
// room and is taken once the call returns, none lost or reordered.
TEST(CallbackDeliveryTest, AHandOverBeyondTheBoundWaitsForRoomAndLosesNothing) {
    CallbackDelivery delivery;
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::size_t> ran;
    auto first = CallsOf({[&] {
        started.set_value();
        released.wait();
    }});
    ASSERT_TRUE(delivery.Hand(first));
    ASSERT_EQ(started.get_future().wait_for(Patience), std::future_status::ready);
    CallbackDelivery::Calls full;
    for (std::size_t call = 0; call < CallbackDelivery::MaxPending; ++call) {
        full.push_back([&ran, call] { ran.push_back(call); });
    }
    ASSERT_TRUE(delivery.Hand(full));
    std::atomic<bool> handed{false};
    std::promise<void> last;
    std::thread extra([&] {
        auto one = CallsOf({[&] {
            ran.push_back(CallbackDelivery::MaxPending);
            last.set_value();
        }});
        EXPECT_TRUE(delivery.Hand(one));
        handed = true;
    });
    // A hand-over that were taken at once would have set the flag by now.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(handed.load());
    release.set_value();
    ASSERT_EQ(last.get_future().wait_for(Patience), std::future_status::ready);
    extra.join();
    EXPECT_TRUE(handed.load());
    ASSERT_EQ(ran.size(), CallbackDelivery::MaxPending + 1);
    for (std::size_t call = 0; call < ran.size(); ++call) {
        ASSERT_EQ(ran[call], call);
    }
}

// A worker whose owner stops it while it waits for room is let go at once,
// its calls taken all the same.
TEST(CallbackDeliveryTest, AStoppedWorkerWaitingForRoomIsLetGoWithItsCallsTaken) {
    CallbackDelivery delivery;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    auto first = CallsOf({[&] {
        started.set_value();
        released.wait();
    }});
    ASSERT_TRUE(delivery.Hand(first));
    ASSERT_EQ(started.get_future().wait_for(Patience), std::future_status::ready);
    std::atomic<std::size_t> ran{0};
    CallbackDelivery::Calls full;
    for (std::size_t call = 0; call < CallbackDelivery::MaxPending; ++call) {
        full.push_back([&ran] { ++ran; });
    }
    ASSERT_TRUE(delivery.Hand(full));

    std::promise<void> waiting;
    WorkerThread worker;
    ASSERT_TRUE(worker.Start([&](WorkerContext& context) {
        context.NotifyWorkerEntered();
        auto more = CallsOf({[&ran] { ++ran; }, [&ran] { ++ran; }});
        waiting.set_value();
        EXPECT_TRUE(delivery.Hand(more));
        EXPECT_TRUE(more.empty());
        context.NotifyWorkerExited();
    }));
    ASSERT_EQ(waiting.get_future().wait_for(Patience), std::future_status::ready);
    // Returns once the body has: the stop let its wait for room go.
    worker.Shutdown();
    EXPECT_TRUE(worker.IsWorkerExited());
    release.set_value();
    delivery.Stop();
    EXPECT_EQ(ran.load(), CallbackDelivery::MaxPending + 2);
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
                              EXPECT_TRUE(delivery->IsDeliveryThread());
                              released.wait();
                              // Its owner lets it go from its own call.
                              delivery.reset();
                          },
                          [&] { ranAfter = true; }});
    ASSERT_TRUE(delivery->Hand(calls));
    EXPECT_EQ(holds.load(), 1);
    EXPECT_FALSE(delivery->IsDeliveryThread());
    release.set_value();
    auto letGo = letGoOn.get_future();
    ASSERT_EQ(letGo.wait_for(Patience), std::future_status::ready);
    EXPECT_EQ(letGo.get(), deliveryThread);
    EXPECT_EQ(holds.load(), 0);
    EXPECT_TRUE(ranAfter.load());
    WorkerThread::JoinEndedBodies();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
