#include "threading/callbackcalls.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/callonthread.h"
#include "support/signal.h"

namespace Corvelin::MotionControl::Threading {
namespace {

using namespace std::chrono_literals;
using Testing::CallOnThread;

constexpr auto HangLimit = 60s;

// A thread still blocked at the limit cannot be joined: the test says so
// and aborts rather than hang the suite.
void ExpectReturns(CallOnThread& thread, const std::string& what) {
    if (!thread.Returned(HangLimit)) {
        std::fprintf(stderr, "%s: still waiting after %lld s: hung\n", what.c_str(),
                     static_cast<long long>(std::chrono::seconds(HangLimit).count()));
        std::fflush(stderr);
        std::abort();
    }
}

// Threads 0..n-1 each mark a call on their instance, then wait for the next
// thread's call: a ring of waits, each of which returns.
struct RingRow {
    const char* name;
    unsigned threads;
    bool oneInstance;
    bool anyKey;
};

void PrintTo(const RingRow& row, std::ostream* out) { *out << row.name; }

class CallbackCallsRingTest : public testing::TestWithParam<RingRow> {};

TEST_P(CallbackCallsRingTest, EveryWaitReturns) {
    const RingRow& row = GetParam();
    std::vector<std::unique_ptr<CallbackCalls>> instances;
    for (unsigned each = 0; each < (row.oneInstance ? 1 : row.threads); ++each) {
        instances.push_back(std::make_unique<CallbackCalls>());
    }
    const auto instanceOf = [&](unsigned thread) -> CallbackCalls& {
        return *instances[row.oneInstance ? 0 : thread];
    };
    const auto keyOf = [](unsigned thread) { return CallbackCalls::Key{thread + 1}; };
    std::latch marked(row.threads);
    std::vector<std::unique_ptr<CallOnThread>> threads;
    for (unsigned thread = 0; thread < row.threads; ++thread) {
        threads.push_back(std::make_unique<CallOnThread>([&, thread]() -> std::uint32_t {
            const CallbackCalls::Call call(instanceOf(thread), keyOf(thread));
            marked.arrive_and_wait();
            const unsigned next = (thread + 1) % row.threads;
            if (row.anyKey) {
                instanceOf(next).WaitUntilNoneCalled();
            } else {
                instanceOf(next).WaitUntilNotCalled(keyOf(next));
            }
            return 0;
        }));
    }
    for (unsigned thread = 0; thread < row.threads; ++thread) {
        ExpectReturns(*threads[thread], std::string(row.name) + ", thread " + std::to_string(thread));
    }
}

INSTANTIATE_TEST_SUITE_P(Rings, CallbackCallsRingTest,
                         testing::Values(RingRow{"TwoThreadsTwoInstancesByKey", 2, false, false},
                                         RingRow{"TwoThreadsTwoInstancesAnyKey", 2, false, true},
                                         RingRow{"ThreeThreadsThreeInstancesByKey", 3, false, false},
                                         RingRow{"ThreeThreadsOneInstanceAnyKey", 3, true, true}),
                         [](const testing::TestParamInfo<RingRow>& each) { return std::string(each.param.name); });

// A thread with a call of `key` under way on `calls`, held until released,
// that meanwhile waits, if told to, on `waitOn` for calls of `waitKey`.
class Holder {
public:
    Holder(CallbackCalls& calls, CallbackCalls::Key key, CallbackCalls* waitOn = nullptr,
           CallbackCalls::Key waitKey = 0)
        : thread_(
              [this, on = &calls, key, waitOn, waitKey]() -> std::uint32_t {
                  const CallbackCalls::Call call(*on, key);
                  marked_.Set();
                  if (waitOn != nullptr) {
                      waitOn->WaitUntilNotCalled(waitKey);
                  }
                  released_.WaitFor(HangLimit);
                  return 0;
              },
              [this] { released_.Set(); }) {
        marked_.WaitFor(HangLimit);
    }

    void Release() { released_.Set(); }

private:
    Testing::Signal marked_;
    Testing::Signal released_;
    CallOnThread thread_;
};

TEST(CallbackCallsTest, AWaitSkipsACallOnItsOwnThreadAndOneOfAnotherKey) {
    CallbackCalls calls;
    {
        const CallbackCalls::Call own(calls, 1);
        calls.WaitUntilNotCalled(1);
        calls.WaitUntilNoneCalled();
    }
    Holder other(calls, 2);
    calls.WaitUntilNotCalled(1);
    other.Release();
}

// A wait for key 1 of `first` (or any key) waits for the holder of key 1,
// from a thread that holds key 3 of `second`, as long as the holder's thread
// does not wait for it: while the holder runs, or waits on `second` for the
// call of key 2 that a third thread holds.
TEST(CallbackCallsTest, AWaitWaitsForACallWhoseThreadDoesNotWaitForIt) {
    struct Case {
        const char* name;
        bool anyKey;
        bool holderWaitsForTheThird;
    };
    const Case cases[] = {
        {"the holder runs", false, false},
        {"the holder runs, any key", true, false},
        {"the holder waits for a third thread", false, true},
        {"the holder waits for a third thread, any key", true, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CallbackCalls first;
        CallbackCalls second;
        std::optional<Holder> third;
        if (each.holderWaitsForTheThird) {
            third.emplace(second, 2);
        }
        Holder holder(first, 1, each.holderWaitsForTheThird ? &second : nullptr, 2);
        CallOnThread waiting([&first, &second, anyKey = each.anyKey]() -> std::uint32_t {
            const CallbackCalls::Call call(second, 3);
            anyKey ? first.WaitUntilNoneCalled() : first.WaitUntilNotCalled(1);
            return 0;
        });
        EXPECT_TRUE(waiting.ReturnedOrAsleep(HangLimit));
        EXPECT_FALSE(waiting.Returned(0ms));
        if (third) {
            third->Release();
        }
        holder.Release();
        ExpectReturns(waiting, each.name);
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
