#include "transport/datastreams/ipv4minimaldatastream.h"

#include <utility>

namespace Corvelin::MotionControl::Transport::DataStreams {

Ipv4MinimalDataStream::Ipv4MinimalDataStream(Ipv4Socket& socket, PacketFilters::PacketFilterType filterType,
                                             const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                                             const Utilities::NamedValues& components,
                                             std::shared_ptr<Logging::IAddTextToLog> logger)
    : Ipv4SocketDataStream(socket, filterType, filterFactory, std::move(logger)), borrowedSocket_(socket) {
    SetNamesFrom(components);
    CreatePacketFilter();
    Open();
}

Ipv4MinimalDataStream::~Ipv4MinimalDataStream() {
    Close();
    ReleasePacketFilter();
}

std::string Ipv4MinimalDataStream::GetDataStreamTypeDisplayName() { return "IPv4Minimal"; }

bool Ipv4MinimalDataStream::IsOpen() { return IsMarkedOpen() && borrowedSocket_.IsOpen(); }

bool Ipv4MinimalDataStream::Connect(std::string& /*error*/) {
    // A socket closed by an earlier error (or by its creator) has nothing to
    // read: reporting it as opened would be false.
    return borrowedSocket_.IsOpen();
}

bool Ipv4MinimalDataStream::AfterConnectionLost(bool /*recover*/) { return true; }

}  // namespace Corvelin::MotionControl::Transport::DataStreams
