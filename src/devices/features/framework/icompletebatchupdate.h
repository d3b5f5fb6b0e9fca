#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Part of every settings provider: applies what a batch left pending.
class ICompleteBatchUpdate {
public:
    virtual ~ICompleteBatchUpdate() = default;

    // Sends the provider's pending changes of `batch` to the controller. 0
    // when the batch changed nothing here; on failure the changes stay
    // pending until the batch is abandoned.
    virtual ResultCode CompleteBatchUpdate(std::int32_t batch) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
