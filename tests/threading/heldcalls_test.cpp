#include "threading/heldcalls.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
