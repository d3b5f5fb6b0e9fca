#pragma once

#include <cstddef>
#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// A motor channel's status store as the move-completion messages see it: they
// hand it the raw status record of their channel, in the store's own layout.
// Called on the stream's reader thread; never blocks beyond the store's lock
// and the notifications it raises. The block is only read during the call.
class IStatusSetter {
public:
    virtual ~IStatusSetter() = default;

    // Stores the record when `size` equals GetExpectedStatusSize() and returns
    // 0; otherwise stores nothing and returns 5 (Fail).
    virtual ResultCode SetStatus(const std::byte* block, std::uint32_t size) = 0;
    // The size of one status record in bytes, without the channel word that
    // precedes it on the wire.
    virtual std::uint16_t GetExpectedStatusSize() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
