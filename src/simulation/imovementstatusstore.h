#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation {

// A motor channel's status as the motion engine, the move features and the
// status-update feature see it: the universal fields, whatever record the
// product keeps. Any thread; each call takes the product store's mutex for
// its own duration; nothing fails. Implemented by the status adapters (or a
// product store itself); the store outlives its users.
class IMovementStatusStore {
public:
    virtual ~IMovementStatusStore() = default;

    // The product's status record as it follows the channel word in a status
    // or completion message (12 or 16 bytes).
    virtual std::vector<std::byte> GetStatusPacket() = 0;
    virtual ZORV_UniversalStatus GetMovementStatus() = 0;
    virtual void SetMovementStatus(const ZORV_UniversalStatus& status) = 0;
    // Read, change and write back under one hold of the product store's
    // mutex, so that a change made by another writer between the read and
    // the write is not lost; change must not send or block.
    virtual void UpdateMovementStatus(const std::function<void(ZORV_UniversalStatus&)>& change) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
