#pragma once

#include <memory>

#include "core/resultcode.h"
#include "transport/datastreams/datastreammode.h"
#include "transport/datastreams/idatastream.h"
#include "transport/packetfilters/packetfiltertype.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport {

class IRequestDataStream {
public:
    virtual ~IRequestDataStream() = default;

    // A stream for the parsed transport string, shared with the other users
    // of that transport or newly opened: 0 with stream set, or an error code.
    // Every successful request is matched by one ReleaseDataStream.
    virtual ResultCode RequestDataStream(PacketFilters::PacketFilterType filterType,
                                         const Utilities::NamedValues& components, DataStreams::DataStreamMode mode,
                                         std::shared_ptr<DataStreams::IDataStream>& stream) = 0;
};

}  // namespace Corvelin::MotionControl::Transport
