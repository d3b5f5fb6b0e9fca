#pragma once

#include <memory>

#include "transport/datastreams/igetdatastreamdisplayname.h"
#include "transport/datastreams/igetdatastreamtypedisplayname.h"
#include "transport/packetfilters/ipacketdistributer.h"
#include "transport/packetfilters/packetfiltertype.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

class IPacketFilterFactory {
public:
    virtual ~IPacketFilterFactory() = default;

    // A new filter of the given type whose log lines name the stream through
    // the two providers (not owned; they must outlive the filter), or an
    // empty pointer for a type without a filter.
    virtual std::shared_ptr<IPacketDistributer> Create(PacketFilterType type,
                                                       DataStreams::IGetDataStreamDisplayName& displayName,
                                                       DataStreams::IGetDataStreamTypeDisplayName& typeDisplayName) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
