#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features {

// Part of every settings provider: drops what a batch left pending.
class IAbandonBatchUpdate {
public:
    virtual ~IAbandonBatchUpdate() = default;

    // Forgets the provider's pending changes of `batch`; nothing is sent.
    virtual void AbandonBatchUpdate(std::int32_t batch) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
