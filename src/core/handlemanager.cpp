/*
 * Gives out handle numbers by stepping a cursor round a fixed range and skipping those in a set of
 * handles in use. Allocating and releasing share that set under one mutex. A release leaves the
 * cursor alone, so a freed number waits its turn.
 */
#include "core/handlemanager.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace Corvelin::MotionControl {

namespace {

std::uint32_t RandomStart(std::uint32_t lowest, std::uint32_t highest) {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    std::minstd_rand0 generator(static_cast<std::uint32_t>(static_cast<std::uint64_t>(nanoseconds) & 0xFFFFFFFFu));
    std::uniform_int_distribution<std::uint32_t> distribution(lowest, highest);
    return distribution(generator);
}

}  // namespace

HandleManager::HandleManager() : HandleManager(LowestHandle, HighestHandle, RandomStart(LowestHandle, HighestHandle)) {}

// Members initialise in declaration order, so each bound can rely on the one before: (0, 3, 9)
// becomes range 1..3 with cursor 3, and the first handle is 1.
HandleManager::HandleManager(std::uint32_t lowest, std::uint32_t highest, std::uint32_t lastGivenOut)
    : lowest_(std::max(lowest, LowestHandle)),
      highest_(std::max(highest, lowest_)),
      lastGivenOut_(std::clamp(lastGivenOut, lowest_, highest_)) {}

ResultCode HandleManager::Allocate(std::uint32_t& handle) {
    std::lock_guard lock(mutex_);
    std::uint32_t candidate = lastGivenOut_;
    do {
        candidate = candidate < highest_ ? candidate + 1 : lowest_;
        if (candidate == lastGivenOut_) {
            // Every other handle is in use; the last one given out is kept
            // back even when released, so it is not handed out twice in a row.
            handle = InvalidHandle;
            return ResultCode::NoFreeHandles;
        }
    } while (inUse_.contains(candidate));
    // Moved only on success: a failed call leaves the next search starting from the same place.
    lastGivenOut_ = candidate;
    inUse_.insert(candidate);
    handle = candidate;
    return ResultCode::Success;
}

ResultCode HandleManager::Deallocate(std::uint32_t handle) {
    std::lock_guard lock(mutex_);
    // 0 is never in the set, so it fails like a second release.
    return inUse_.erase(handle) == 0 ? ResultCode::InvalidHandle : ResultCode::Success;
}

}  // namespace Corvelin::MotionControl
