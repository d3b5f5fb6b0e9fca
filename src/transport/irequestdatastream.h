#pragma once

#include <memory>

#include "utilities/resultcode.h"
#include "transport/datastreams/datastreammode.h"
#include "transport/datastreams/idatastream.h"
#include "transport/packetfilters/packetfiltertype.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport {

// Any thread, one request at a time (the transport manager's lock): a new
// stream is opened under that lock, so a request may block for as long as
// the open takes (a TCP connect up to its timeout).
class IRequestDataStream {
public:
    virtual ~IRequestDataStream() = default;
    // A stream for the parsed transport string, shared with the other users
    // of that transport or newly opened: 0 with stream set, or an error code.
    // Every successful request is matched by one ReleaseDataStream. The
    // caller shares ownership and may keep its reference past the release.
    // 18 (SharingModeNotAvailable) when discovery asks for a stream in use
    // (`stream` emptied) or general use asks for one discovery holds, or for
    // a new one while a stream discovery let go is still closing (`stream`
    // left as it was), 9 out of memory, else the factory's code
    // (17 when it does not open, 18 when its serial port is held elsewhere).
    virtual ResultCode RequestDataStream(PacketFilters::PacketFilterType filterType,
                                         const Utilities::NamedValues& components, DataStreams::DataStreamMode mode,
                                         std::shared_ptr<DataStreams::IDataStream>& stream) = 0;
};

}  // namespace Corvelin::MotionControl::Transport
