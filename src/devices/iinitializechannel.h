/*
 * Gives a channel its parent's means of communication. The address is optional, so having none
 * differs from address 0; logger, distributer and stream come as shared pointers, so an
 * implementation that stores them keeps them alive.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "logging/iaddtexttolog.h"
#include "transport/datastreams/idatastream.h"
#include "transport/packetfilters/ipacketdistributer.h"

namespace Corvelin::MotionControl::Devices {

class IInitializeChannel {
public:
    virtual ~IInitializeChannel() = default;

    // Binds the channel to its parent's bus address and transport.
    virtual void InitializeChannel(std::optional<std::byte> address, std::shared_ptr<Logging::IAddTextToLog> logger,
                                   std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
                                   std::shared_ptr<Transport::DataStreams::IDataStream> stream) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
