#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Devices {

class ISetRemoteChannel {
public:
    virtual ~ISetRemoteChannel() = default;

    // The channel ident this unit's messages carry (0x01, 0x02, 0x04, 0x08
    // for channels 1 to 4).
    virtual void SetRemoteChannel(std::byte channel) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
