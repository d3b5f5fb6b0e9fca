#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Utilities {

// A notification held back for a later call (until the raising thread lets
// go of its locks) with the blocks its param1 addresses copied: those blocks
// live only for the raising call (LowAddressBlock), so the later call gets
// copies in blocks of its own.
//
// A notification with a non-zero param2 carries in param1 the address of a
// param2-byte block (or 0 when no low memory could be had); a
// StatusItemsChanged block also points at the changed ids. Any other
// notification is passed on as it is.
//
// Made on the raising thread while the blocks live; Raise on any thread, any
// number of times. Copying may throw std::bad_alloc.
class NotificationBlockCopy {
public:
    // With `copyBlocks` false nothing is copied and Raise passes the
    // parameters on as they are: for a call made while the blocks live.
    NotificationBlockCopy(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2, bool copyBlocks = true);

    // Calls `raise(param1, param2)` with the blocks rebuilt in the calling
    // thread's low memory, valid until `raise` returns (param1 is 0 when no
    // such memory can be had, as when the notification was raised).
    void Raise(const std::function<void(std::uint32_t param1, std::uint32_t param2)>& raise) const;

    // The copy as plain values, for a caller that keeps it elsewhere: the
    // parameters as held and the blocks' bytes; Raise(param1, param2,
    // copied, raise) does what Raise does with them.
    std::uint32_t HeldParam1() const noexcept { return param1_; }
    std::uint32_t HeldParam2() const noexcept { return param2_; }
    std::span<const std::byte> Copied() const noexcept { return copied_; }
    static void Raise(std::uint32_t param1, std::uint32_t param2, std::span<const std::byte> copied,
                      const std::function<void(std::uint32_t param1, std::uint32_t param2)>& raise);

private:
    // Small, as a held notification keeps it: with a block copied (param2
    // bytes, then the ids it points at, if any), param1_ is 1 when the ids
    // are there, else 0; with none, the parameters as they are.
    std::uint32_t param1_;
    std::uint32_t param2_;
    std::vector<std::byte> copied_;
};

}  // namespace Corvelin::MotionControl::Utilities
