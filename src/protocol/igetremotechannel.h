#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Devices {

// Supplies the channel ident (one bit per logical channel) that packets carry
// (the module; command objects forward to it). Any thread, including the
// reader; never blocks.
class IGetRemoteChannel {
public:
    virtual ~IGetRemoteChannel() = default;

    // False when there is no channel (yet); channel is then unchanged.
    virtual bool GetRemoteChannel(std::byte& channel) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
