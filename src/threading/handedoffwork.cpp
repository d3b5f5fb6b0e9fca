#include "threading/handedoffwork.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace Corvelin::MotionControl::Threading {

namespace {

// One slot per registry of the library, with room to spare. Constant-
// initialised and trivially destructible: a registry may register while the
// process starts or ends.
constexpr std::size_t MaxRegistries = 8;
std::array<std::atomic<HandedOffWork::WaitUntilEndedFunction>, MaxRegistries> g_waits{};
std::atomic<std::size_t> g_registered{0};

}  // namespace

void HandedOffWork::Register(WaitUntilEndedFunction waitUntilEnded) noexcept {
    const std::size_t slot = g_registered.fetch_add(1);
    if (slot < MaxRegistries) {
        g_waits[slot].store(waitUntilEnded);
    }
}

void HandedOffWork::WaitUntilEnded() noexcept {
    for (bool waited = true; waited;) {
        waited = false;
        for (auto& wait : g_waits) {
            if (const WaitUntilEndedFunction function = wait.load(); function != nullptr && function()) {
                waited = true;
            }
        }
    }
}

}  // namespace Corvelin::MotionControl::Threading
