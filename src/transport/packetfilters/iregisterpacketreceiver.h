#pragma once

#include "transport/packetfilters/ireceivepacket.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

class IRegisterPacketReceiver {
public:
    virtual ~IRegisterPacketReceiver() = default;

    virtual void RegisterPacketReceiver(IReceivePacket* receiver) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
