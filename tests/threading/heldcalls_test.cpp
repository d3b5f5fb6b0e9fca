#include "threading/heldcalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "support/allocationfailure.h"

namespace Corvelin::MotionControl::Threading {
namespace {

// A call that records its number; `Size` bytes of capture in all.
template <std::size_t Size>
struct Numbered {
    std::vector<int>* ran;
    int number;
    std::shared_ptr<int> alive;
    std::array<char, Size> padding{};
    void operator()() const { ran->push_back(number); }
};

// Calls of every size, a block's worth and more among them, keep their
// order whichever way they move (one at a time, all at once into an empty
// queue or behind calls already there), count what they hold, and the ones
// never run are destroyed with their queue.
TEST(HeldCallsTest, CallsKeepTheirOrderAndCountWhereverTheyMove) {
    std::vector<int> ran;
    const auto alive = std::make_shared<int>(0);
    HeldCalls first;
    std::size_t counted = 0;
    for (int number = 0; number < 300; ++number) {
        const std::size_t extra = static_cast<std::size_t>(number % 3);
        const std::size_t before = first.Bytes();
        switch (number % 4) {
            case 0:
                first.emplace_back(Numbered<8>{&ran, number, alive}, extra);
                break;
            case 1:
                first.emplace_back(Numbered<100>{&ran, number, alive});
                break;
            case 2:
                first.emplace_back(Numbered<HeldCalls::BlockBytes>{&ran, number, alive}, extra);
                break;
            default:
                first.emplace_back(Numbered<1000>{&ran, number, alive}, extra);
                break;
        }
        // Its place, at least its capture, and what it says it holds.
        EXPECT_GE(first.Bytes() - before, extra + sizeof(int*) + sizeof(std::shared_ptr<int>));
        counted = first.Bytes();
    }
    EXPECT_EQ(alive.use_count(), 301);

    HeldCalls second;
    for (int moved = 0; moved < 10; ++moved) {
        EXPECT_EQ(first.FrontMayBeLeftOut(), moved % 4 != 1);
        first.MoveFrontTo(second);
    }
    // Into a queue that already holds calls, then into an empty one.
    first.MoveAllTo(second);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(first.Bytes(), 0u);
    EXPECT_EQ(second.Bytes(), counted);
    HeldCalls third;
    second.MoveAllTo(third);
    EXPECT_EQ(third.Bytes(), counted);
    for (int call = 0; call < 150; ++call) {
        third.RunFront();
    }
    EXPECT_EQ(alive.use_count(), 151);
    {
        const HeldCalls dropped = std::move(third);
    }
    EXPECT_EQ(alive.use_count(), 1);
    std::vector<int> expected;
    for (int number = 0; number < 150; ++number) {
        expected.push_back(number);
    }
    EXPECT_EQ(ran, expected);
}

// A call run from the front may add calls to its own queue, and run them:
// it is out of the queue before it runs.
TEST(HeldCallsTest, ACallRunFromTheFrontMayAddToItsQueueAndRunIt) {
    HeldCalls calls;
    std::string order;
    calls.emplace_back([&] {
        order += 'a';
        calls.emplace_back([&] { order += 'c'; });
        calls.RunFront();
        order += 'd';
    });
    calls.emplace_back([&] { order += 'b'; });
    calls.RunFront();
    calls.RunFront();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(order, "abdc");
}


// A call too large to move onto the stack runs where it lies: running
// calls of every size, none allocates (a delivery thread has no one to
// tell of a failure).
TEST(HeldCallsTest, RunningACallOfAnySizeAllocatesNothing) {
    std::vector<int> ran;
    ran.reserve(8);
    const auto alive = std::make_shared<int>(0);
    HeldCalls calls;
    calls.emplace_back(Numbered<8>{&ran, 0, alive});
    calls.emplace_back(Numbered<HeldCalls::LocalBytes + 1>{&ran, 1, alive});
    calls.emplace_back(Numbered<100>{&ran, 2, alive});
    calls.emplace_back(Numbered<HeldCalls::BlockBytes>{&ran, 3, alive});
    calls.emplace_back(Numbered<8>{&ran, 4, alive});
    bool threw = false;
    {
        const Testing::AllocationFailure failing;
        try {
            while (!calls.empty()) {
                calls.RunFront();
            }
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    EXPECT_FALSE(threw);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(alive.use_count(), 1);
}

// Such a call stays whole while it runs whatever it does to its queue: run
// the call behind it (emptying the block it came in) and add and run more,
// which reuse emptied blocks.
TEST(HeldCallsTest, ALargeCallStaysWholeWhileItsQueueChangesUnderIt) {
    struct Large {
        // First: the bytes a call put where it lies would cover.
        std::array<char, HeldCalls::LocalBytes * 2> pattern;
        HeldCalls* calls;
        std::string* order;
        void operator()() const {
            HeldCalls& queue = *calls;
            std::string& text = *order;
            text += 'a';
            queue.RunFront();
            for (int call = 0; call < 100; ++call) {
                queue.emplace_back([&text] { text += 'c'; });
            }
            while (!queue.empty()) {
                queue.RunFront();
            }
            text += std::all_of(pattern.begin(), pattern.end(), [](char kept) { return kept == 'x'; }) ? 'd' : '!';
        }
    };
    HeldCalls calls;
    std::string order;
    Large large{{}, &calls, &order};
    large.pattern.fill('x');
    calls.emplace_back(large);
    calls.emplace_back([&] { order += 'b'; });
    calls.RunFront();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(order, "ab" + std::string(100, 'c') + "d");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
