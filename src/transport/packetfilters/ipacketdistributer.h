#pragma once

#include "transport/packetfilters/iregisterpacketreceiver.h"
#include "transport/packetfilters/iunregisterpacketreceiver.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

// Hands each framed packet to every registered receiver. Owned by its data
// stream (which creates it through IPacketFilterFactory and is the only one
// to feed it bytes); receivers are not owned.
//
// Packets are handed out on the thread that feeds the bytes (the stream's
// reader, or the writer of a simulated reply) while the receiver lock is
// held, so a receiver that blocks holds up the stream's reading and every
// (un)registration from another thread.
class IPacketDistributer : public IRegisterPacketReceiver, public IUnregisterPacketReceiver {
public:
    ~IPacketDistributer() override = default;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
