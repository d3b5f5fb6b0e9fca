/*
 * Checks that nested guards on one thread keep a recursive mutex locked until the outermost guard
 * ends, by probing it from a second thread.
 */
#include "threading/lockguard.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>

namespace Corvelin::MotionControl::Threading {
namespace {

bool OtherThreadCanLock(std::recursive_mutex& mutex) {
    // The holder's own try_lock would succeed on a recursive mutex, so the probe needs another
    // thread.
    return std::async(std::launch::async, [&mutex] {
               if (!mutex.try_lock()) {
                   return false;
               }
               mutex.unlock();
               return true;
           }).get();
}

TEST(LockGuardTest, HoldsTheMutexForItsScopeAndNestsOnOneThread) {
    std::recursive_mutex mutex;
    {
        LockGuard outer(mutex);
        {
            LockGuard inner(mutex);
            EXPECT_FALSE(OtherThreadCanLock(mutex));
        }
        EXPECT_FALSE(OtherThreadCanLock(mutex));
    }
    EXPECT_TRUE(OtherThreadCanLock(mutex));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
