#pragma once

#include "transport/packetfilters/iregisterpacketreceiver.h"
#include "transport/packetfilters/iunregisterpacketreceiver.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

// Hands each framed packet to every registered receiver.
class IPacketDistributer : public IRegisterPacketReceiver, public IUnregisterPacketReceiver {
public:
    ~IPacketDistributer() override = default;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
