#pragma once

#include <chrono>

namespace Corvelin::MotionControl::Devices::Features {

// The module stamps a feature with the time the dispatch of a packet began,
// once the feature has accepted the packet, on the same thread, right after
// ProcessQelMessage. Never blocks; it wakes the commands waiting on the
// feature.
class ISetLastMessageProcessedAt {
public:
    virtual ~ISetLastMessageProcessedAt() = default;

    virtual void SetLastMessageProcessedAt(std::chrono::steady_clock::time_point time) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
