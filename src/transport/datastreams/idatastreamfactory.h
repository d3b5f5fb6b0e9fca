#pragma once

#include <memory>

#include "core/resultcode.h"
#include "transport/datastreams/idatastream.h"
#include "transport/packetfilters/packetfiltertype.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

class IDataStreamFactory {
public:
    virtual ~IDataStreamFactory() = default;

    // Makes and opens the stream for the parsed transport string: 0 with
    // stream set, or an error code with stream empty.
    virtual ResultCode Create(PacketFilters::PacketFilterType filterType, const Utilities::NamedValues& components,
                              std::shared_ptr<IDataStream>& stream) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
