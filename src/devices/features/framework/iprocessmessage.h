#pragma once

#include <cstddef>
#include <vector>

namespace Corvelin::MotionControl::Devices::Features {

class IProcessMessage {
public:
    virtual ~IProcessMessage() = default;

    // Hands a received packet to the features registered for its key; true
    // when at least one of them accepted it.
    virtual bool ProcessMessage(const std::vector<std::byte>& packet) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
