#pragma once

#include <memory>
#include <string>

#include "transport/datastreams/ipv4socketdatastream.h"
#include "transport/ipv4socket.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// A data stream over a TCP connection that its creator has already made
// (Ethernet discovery: connect, probe through the stream, drop it). It only
// reads, writes and reports; it never creates, configures or connects a
// socket, and it cannot reconnect: after an error it stays closed and starts
// no recovery.
//
// The socket is borrowed and must outlive the stream; the stream closes it
// when it closes (after an error, on Close and on destruction). The creator
// may close it again afterwards, which does nothing; it must not close it
// while the stream is open.
//
// Log lines begin "[IPv4Minimal] "; otherwise the stream writes, reads,
// logs and serialises its error path and Close as the IPv4 stream does.
class Ipv4MinimalDataStream : public Ipv4SocketDataStream {
public:
    // Names the stream after the components' "<address>:<port>" (used for
    // the names only) and opens it over socket.
    Ipv4MinimalDataStream(Ipv4Socket& socket, PacketFilters::PacketFilterType filterType,
                          const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                          const Utilities::NamedValues& components, std::shared_ptr<Logging::IAddTextToLog> logger);
    // Closes, which stops the reader and closes the borrowed socket.
    ~Ipv4MinimalDataStream() override;

    // "IPv4Minimal".
    std::string GetDataStreamTypeDisplayName() override;
    // Reading, over a socket that is open.
    bool IsOpen() override;

    // Open: starts the reader. A closed socket is never reported as opened:
    // "Open <name> failed." and no 80.
    // HandleDataStreamError: recover is ignored, this stream cannot
    // reconnect; the error path starts no recovery.

protected:
    // True when the borrowed socket is open.
    bool Connect(std::string& error) override;
    // Always true: nothing to recover.
    bool AfterConnectionLost(bool recover) override;

private:
    Transport::Ipv4Socket& borrowedSocket_;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
