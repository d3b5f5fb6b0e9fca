#pragma once

#include <memory>

#include "utilities/resultcode.h"
#include "transport/datastreams/idatastream.h"
#include "transport/packetfilters/packetfiltertype.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// Makes the stream kind a transport string names (the transport manager's
// only way to a new stream). Called under the manager's lock; blocks while
// the stream opens (a TCP connect up to its timeout).
class IDataStreamFactory {
public:
    virtual ~IDataStreamFactory() = default;
    // Makes and opens the stream for the parsed transport string: 0 with
    // stream set (the caller holds the only reference), or an error code with
    // stream empty: 17 (TransportNotAvailable) when it did not open, 18
    // (SharingModeNotAvailable) when its serial port is held by another
    // program or another stream of this process, 5 when it could not be made
    // (out of memory, no reader thread), 9 for a transport type it does not
    // know.
    virtual ResultCode Create(PacketFilters::PacketFilterType filterType, const Utilities::NamedValues& components,
                              std::shared_ptr<IDataStream>& stream) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
