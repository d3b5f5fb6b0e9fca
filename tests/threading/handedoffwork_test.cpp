#include "threading/handedoffwork.h"

#include <gtest/gtest.h>

#include <atomic>

namespace Corvelin::MotionControl::Threading {
namespace {

// Two registries that hand one piece of work back and forth, the later one
// to the earlier one, as a controller freed late hands its tick thread to the
// worker registry that registered before it. Registered for the whole
// program (registries never leave); idle, they find nothing to wait for.
enum class RelayAt { None, Earlier, Later };

struct HandOffRelay {
    std::atomic<RelayAt> holder{RelayAt::None};
    // Hand-offs from the earlier registry back to the later one still due.
    std::atomic<int> returnsLeft{0};
};
HandOffRelay g_handOffRelay;

bool WaitForEarlier() noexcept {
    if (g_handOffRelay.holder.load() != RelayAt::Earlier) {
        return false;
    }
    g_handOffRelay.holder = g_handOffRelay.returnsLeft.fetch_sub(1) > 0 ? RelayAt::Later : RelayAt::None;
    return true;
}

bool WaitForLater() noexcept {
    if (g_handOffRelay.holder.load() != RelayAt::Later) {
        return false;
    }
    g_handOffRelay.holder = RelayAt::Earlier;
    return true;
}

TEST(HandedOffWorkTest, WorkHandedToAnEarlierRegistryIsWaitedForUntilARoundFindsNone) {
    static const bool registered = [] {
        HandedOffWork::Register(&WaitForEarlier);
        HandedOffWork::Register(&WaitForLater);
        return true;
    }();
    ASSERT_TRUE(registered);

    // Later -> earlier -> later -> earlier -> later -> earlier: each hand-off
    // reaches a registry that the round it happened in has already passed.
    g_handOffRelay.returnsLeft = 2;
    g_handOffRelay.holder = RelayAt::Later;
    HandedOffWork::WaitUntilEnded();
    EXPECT_EQ(g_handOffRelay.holder.load(), RelayAt::None);
    EXPECT_LT(g_handOffRelay.returnsLeft.load(), 0);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
