#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvelin::MotionControl::Devices::Features {

// The module hands a feature every packet received under one of its keys, on
// the stream's reader thread with the module's processor lock held. The
// packet is only valid during the call. It must not block: commands waiting
// for a reply wait for this call, and the stream reads nothing meanwhile.
class IProcessQelMessage {
public:
    virtual ~IProcessQelMessage() = default;

    // True when the feature accepted the packet as its own: the right
    // message, of the expected size, for its channel.
    virtual bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
