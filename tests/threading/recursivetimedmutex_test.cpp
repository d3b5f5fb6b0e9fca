/*
 * Checks that a recursive mutex with timed waits opens to other threads only after as many unlocks
 * as locks, and that a waiter gets it once it is released. Attempts to take it from outside run on
 * their own thread, because the holder's would succeed.
 */
#include "threading/recursivetimedmutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

namespace Corvelin::MotionControl::Threading {
namespace {

using namespace std::chrono_literals;

bool TakeElsewhere(RecursiveTimedMutex& mutex, std::chrono::milliseconds wait) {
    return std::async(std::launch::async, [&] {
               const bool taken = mutex.try_lock_for(wait);
               if (taken) {
                   mutex.unlock();
               }
               return taken;
           })
        .get();
}

TEST(RecursiveTimedMutexTest, TheHolderReentersAndOthersWaitUntilEveryLockIsReleased) {
    RecursiveTimedMutex mutex;
    mutex.lock();
    ASSERT_TRUE(mutex.try_lock());
    EXPECT_FALSE(TakeElsewhere(mutex, 10ms));

    mutex.unlock();
    // Two locks less one unlock leaves one, so the other thread's 10 ms still run out.
    EXPECT_FALSE(TakeElsewhere(mutex, 10ms));

    mutex.unlock();
    EXPECT_TRUE(TakeElsewhere(mutex, 0ms));
    // An unlock without the lock changes nothing.
    mutex.unlock();
    EXPECT_TRUE(TakeElsewhere(mutex, 0ms));
}

TEST(RecursiveTimedMutexTest, AWaiterTakesItAsSoonAsItIsReleased) {
    RecursiveTimedMutex mutex;
    std::unique_lock held(mutex);
    // Set just before the wait begins, so the release may come slightly earlier; the waiter gets
    // the mutex either way.
    std::promise<void> waiting;
    auto taken = std::async(std::launch::async, [&] {
        waiting.set_value();
        const bool result = mutex.try_lock_for(60s);
        if (result) {
            mutex.unlock();
        }
        return result;
    });
    waiting.get_future().wait();

    held.unlock();

    EXPECT_TRUE(taken.get());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
