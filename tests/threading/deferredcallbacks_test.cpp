#include "threading/deferredcallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace Corvelin::MotionControl::Threading {
namespace {

// A callback whose own call raises the next callback and then waits (letting
// held-back callbacks go first), as a packet callback making a waiting call
// on the thread that delivers packets does, ten times over.
TEST(DeferredCallbacksTest, CallbacksRaisedByCallbacksNestAtMostTwoDeepAndRunInOrder) {
    std::string order;
    int depth = 0;
    int deepest = 0;
    std::function<void(char)> callback = [&](char name) {
        deepest = std::max(deepest, ++depth);
        order += name;
        if (name < 'j') {
            // The callback's own library call.
            const DeferredCallbacks::Scope call;
            DeferredCallbacks::Run([&callback, name] { callback(static_cast<char>(name + 1)); });
            DeferredCallbacks::RunHeldBackIfUnlocked();
        }
        order += static_cast<char>(name - 'a' + 'A');
        --depth;
    };
    {
        const DeferredCallbacks::Scope delivery;
        DeferredCallbacks::Run([&] { callback('a'); });
        EXPECT_EQ(order, "");
    }
    EXPECT_EQ(deepest, 2);
    // b runs inside a's wait; c waits until b has returned, and so on.
    EXPECT_EQ(order, "abBcCdDeEfFgGhHiIjJA");
    EXPECT_FALSE(DeferredCallbacks::IsHoldingBack());
    // Nothing is held once the queue has run: a call outside runs at once.
    DeferredCallbacks::Run([&] { order += '.'; });
    EXPECT_EQ(order.back(), '.');
}

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
