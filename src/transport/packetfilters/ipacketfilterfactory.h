#pragma once

#include <memory>

#include "threading/callbackdelivery.h"
#include "transport/datastreams/igetdatastreamdisplayname.h"
#include "transport/datastreams/igetdatastreamtypedisplayname.h"
#include "transport/packetfilters/ipacketdistributer.h"
#include "transport/packetfilters/packetfiltertype.h"

namespace Corvelin::MotionControl::Transport::PacketFilters {

// Called by each data stream once, from its constructor; never blocks
// (the filter it makes starts a watchdog thread).
class IPacketFilterFactory {
public:
    virtual ~IPacketFilterFactory() = default;

    // A new filter of the given type whose log lines name the stream through
    // the two providers (not owned; they must outlive the filter), or an
    // empty pointer for a type without a filter. The caller owns the filter.
    // `streamCallbacks`: the stream's callback delivery, where the filter's
    // own notifications go (not owned; it must outlive the filter), or null
    // for a filter without a stream.
    virtual std::shared_ptr<IPacketDistributer> Create(PacketFilterType type,
                                                       DataStreams::IGetDataStreamDisplayName& displayName,
                                                       DataStreams::IGetDataStreamTypeDisplayName& typeDisplayName,
                                                       Threading::CallbackDelivery* streamCallbacks) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
