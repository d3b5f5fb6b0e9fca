#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl {

// No open device or channel ever has this handle; a failed open returns it.
inline constexpr std::uint32_t InvalidHandle = 0;

// Hands out the numbers by which applications know open devices and
// channels, and takes them back.
//
// Called by the system manager on application threads (open and close),
// possibly on several at once, while the caller holds its own locks; an
// implementation calls nothing outside itself and never blocks beyond its
// own short lock.
class IHandleManager {
public:
    virtual ~IHandleManager() = default;

    // 0 with a handle not in use, or 20 (NoFreeHandles) with InvalidHandle.
    virtual ResultCode Allocate(std::uint32_t& handle) = 0;

    // 0 when the handle was in use (it is free again), 11 (InvalidHandle)
    // otherwise: never given out, already released, or 0.
    virtual ResultCode Deallocate(std::uint32_t handle) = 0;
};

}  // namespace Corvelin::MotionControl
