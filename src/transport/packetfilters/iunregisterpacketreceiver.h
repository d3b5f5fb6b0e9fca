#pragma once

#include "transport/packetfilters/ireceivepacket.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

class IUnregisterPacketReceiver {
public:
    virtual ~IUnregisterPacketReceiver() = default;

    virtual void UnregisterPacketReceiver(IReceivePacket* receiver) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
