#pragma once

#include "transport/packetfilters/ireceivepacket.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

// Any thread; waits while a packet is being handed out.
class IRegisterPacketReceiver {
public:
    virtual ~IRegisterPacketReceiver() = default;
    // The receiver is not owned and must stay alive until it is unregistered
    // or the filter is gone. A null receiver is ignored, a second
    // registration changes nothing. A stream without a filter drops the
    // registration without a word. From inside a ReceivePacket call the new
    // receiver gets its first packet after the one being handed out.

    virtual void RegisterPacketReceiver(IReceivePacket* receiver) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
