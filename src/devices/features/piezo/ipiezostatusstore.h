#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/istatussetter.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The latest status of one piezo channel, kept for the device: the status
// feature hands it the block of its channel (IStatusSetter, 8 bytes) on the
// stream's reader thread; application threads and the zero feature read it.
//
// Get and Set take the store's lock only for the copy and the item update;
// WaitForStatusAfter blocks the calling thread (never the reader's, which
// stores the statuses it waits for). Pointers are the caller's and are used
// only during the call.
class IPiezoStatusStore : public IStatusSetter {
public:
    using Clock = std::chrono::steady_clock;

    ~IPiezoStatusStore() override = default;

    // 12 for a null pointer, 22 before the first status, else 0 and a copy.
    virtual ResultCode GetPiezoStatus(ZORV_PZ_Status* status) = 0;
    // Keeps `status`; one that differs from the latest updates the status
    // items and raises the store's notification. Always 0.
    virtual ResultCode SetPiezoStatus(const ZORV_PZ_Status& status) = 0;

    // How many statuses have been stored so far, equal ones included. A
    // waiter takes it before it reads the status, so that a status stored
    // in between ends its next wait at once.
    virtual std::uint64_t GetStoredCount() = 0;
    // Blocks until more than `count` statuses have been stored (true), or
    // until `deadline` passes or `cancel` is stopped (false). Without a
    // deadline only a status or the cancel ends the wait.
    virtual bool WaitForStatusAfter(std::uint64_t count, std::optional<Clock::time_point> deadline,
                                    const std::stop_token& cancel) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
