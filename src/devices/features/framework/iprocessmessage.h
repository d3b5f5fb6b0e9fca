#pragma once

#include <cstddef>
#include <vector>

namespace Corvelin::MotionControl::Devices::Features {

// The module's dispatch of received packets to its features. Called on the
// stream's reader thread (or the thread of a simulated reply) with the
// module's processor lock held; blocks as long as the features take.
class IProcessMessage {
public:
    virtual ~IProcessMessage() = default;

    // Hands a received packet to the features registered for its key; true
    // when at least one of them accepted it.
    virtual bool ProcessMessage(const std::vector<std::byte>& packet) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
