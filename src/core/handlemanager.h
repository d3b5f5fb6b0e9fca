#pragma once

#include <cstdint>
#include <mutex>
#include <set>

#include "core/ihandlemanager.h"

namespace Corvelin::MotionControl {

// Hands out handles in 1..0x0FFFFFFF one after another, starting after a
// random point and wrapping round, so a released handle is not given again
// until the range comes round: a stale handle kept by an application finds
// no device rather than someone else's.
class HandleManager final : public IHandleManager {
public:
    static constexpr std::uint32_t LowestHandle = 1;
    static constexpr std::uint32_t HighestHandle = 0x0FFFFFFF;

    // Starts after a random point drawn once from the clock.
    HandleManager();
    // Starts after `lastGivenOut` within [lowest, highest]; for tests that
    // need a known start or a small range.
    HandleManager(std::uint32_t lowest, std::uint32_t highest, std::uint32_t lastGivenOut);

    ResultCode Allocate(std::uint32_t& handle) override;
    ResultCode Deallocate(std::uint32_t handle) override;

private:
    const std::uint32_t lowest_;
    const std::uint32_t highest_;
    std::set<std::uint32_t> inUse_;
    std::mutex mutex_;
    std::uint32_t lastGivenOut_;
};

}  // namespace Corvelin::MotionControl
