#pragma once

#include "transport/packetfilters/ireceivepacket.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

// Any thread.
class IUnregisterPacketReceiver {
public:
    virtual ~IUnregisterPacketReceiver() = default;
    // Waits for a packet being handed out on another thread; once it returns
    // the receiver is not called again and may be destroyed. Called from
    // inside ReceivePacket it returns at once, the running call finishes,
    // and the receiver gets no further packet. An absent receiver changes
    // nothing. (A simulation's receiver registered through the simulated
    // stream's own RegisterSimulation is removed by UnregisterSimulation.)

    virtual void UnregisterPacketReceiver(IReceivePacket* receiver) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
