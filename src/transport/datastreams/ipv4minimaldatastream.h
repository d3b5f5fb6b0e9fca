#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "threading/workerthread.h"
#include "transport/datastreams/datastream.h"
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
class Ipv4MinimalDataStream : public DataStream {
public:
    // Names the stream after the components' "<address>:<port>" (used for
    // the names only) and opens it over socket.
    Ipv4MinimalDataStream(Ipv4Socket& socket, PacketFilters::PacketFilterType filterType,
                          const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                          const Utilities::NamedValues& components, std::shared_ptr<Logging::IAddTextToLog> logger);
    // Closes, which stops the reader and closes the borrowed socket.
    ~Ipv4MinimalDataStream() override;

    // "<address>:<port>", or empty when either is unknown.
    std::string GetDataStreamDisplayName() override;
    // "IPv4Minimal".
    std::string GetDataStreamTypeDisplayName() override;
    // The "<address>:<port>" text, whatever the argument.
    std::string GetMinimalTransportString(const std::string& transportString) override;
    // Reading, over a socket that is open.
    bool IsOpen() override;
    // As the IPv4 stream: the same "<address>:<port>" text.
    bool IsProviderOf(const Utilities::NamedValues& components) override;
    // Starts the reader: logs "Opened" and raises 80. A closed socket is
    // never reported as opened: "Open <name> failed." and no 80. Nothing
    // when already open.
    void Open() override;
    // Always true.
    bool SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType filterType) override;
    // As the IPv4 stream, except that the error path starts no recovery.
    ResultCode WriteBytes(const std::byte* bytes, unsigned count) override;

    // Wakes and stops the reader, then closes the borrowed socket. Logs
    // nothing.
    void Close();

    // Logs "Communications Error Detected", raises 79 and closes; once per
    // opening (false when not open). recover is ignored: this stream cannot
    // reconnect.
    bool HandleDataStreamError(bool recover);

    void ParseTransportNamedValues(const Utilities::NamedValues& components, std::optional<std::string>& address,
                                   std::optional<std::int32_t>& port);

private:
    bool StartBackgroundByteReader(std::string& error);
    void RunErrorPath();
    void LogLine(Logging::LogLevel level, Logging::LogCategory category, const std::string& text);

    static void RunByteStreamReader(void* stream);

    std::optional<std::string> address_;
    Threading::WorkerThread reader_;
    Transport::Ipv4Socket& socket_;
    std::string displayName_;
    std::string minimalTransportString_;
    std::optional<std::int32_t> port_;

    // Guards the socket's descriptor, open_ and the error-path claim.
    std::recursive_mutex mutex_;
    std::atomic<bool> open_{false};
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
