#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvelin::MotionControl::Devices::Features {

// The module hands a feature every packet received under one of its keys.
class IProcessQelMessage {
public:
    virtual ~IProcessQelMessage() = default;

    // True when the feature accepted the packet as its own: the right
    // message, of the expected size, for its channel.
    virtual bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
