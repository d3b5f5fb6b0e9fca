#pragma once

#include "transport/packetfilters/packetfiltertype.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// Asked by device discovery; never blocks.
class ISupportsDiscoveryWithFilterType {
public:
    virtual ~ISupportsDiscoveryWithFilterType() = default;

    // Whether device discovery may search this stream with that packet filter.
    virtual bool SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType filterType) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
