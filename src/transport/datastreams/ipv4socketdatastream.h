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
#include "transport/datastreams/streamreadturns.h"
#include "transport/ipv4socket.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// What the IPv4 streams share: names from "<address>:<port>", a reader
// worker feeding the packet filter, sends, Close and the error path over an
// Ipv4Socket. How a connection is made, and what follows a lost one, is the
// subclass's (see PrepareOpen, Connect and AfterConnectionLost).
//
// Log lines begin "[" + GetDataStreamTypeDisplayName() + "] ".
//
// One mutex guards the socket's descriptor, the open state, the error path
// and Close: a send runs under it, the error path is taken at most once per
// connection, and the descriptor is closed only once the reader has stopped
// (Close wakes the reader at once). The socket must outlive this object;
// subclasses call Close (which stops the reader) in their destructors.
class Ipv4SocketDataStream : public DataStream {
public:
    ~Ipv4SocketDataStream() override = default;

    // "<address>:<port>", or empty when either is unknown; fixed at
    // construction.
    std::string GetDataStreamDisplayName() override;
    // The "<address>:<port>" text, whatever the argument.
    std::string GetMinimalTransportString(const std::string& transportString) override;
    // True when components name the same "<address>:<port>" (exact text,
    // same default port), open or not.
    bool IsProviderOf(const Utilities::NamedValues& components) override;
    // Connects (see Connect) and starts the reader; logs "Opened" and raises
    // 80, or logs why not ("Open <name> failed.") and stays closed. Nothing
    // when already open.
    void Open() override;
    // Always true.
    bool SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType filterType) override;
    // Sends all bytes: 0; 16 when closed; 12 for null bytes with a count; 15
    // when the send fails (logged, the TX line names the bytes that went
    // out, and the error path follows). Count 0 sends nothing.
    ResultCode WriteBytes(const std::byte* bytes, unsigned count) override;

    // Wakes and stops the reader, then closes the socket. Logs nothing; the
    // names stay.
    void Close();

    // The error path: logs "Communications Error Detected", raises 79
    // (its callbacks run on the stream's delivery, whichever thread takes
    // the path, behind every byte read before it), closes, then
    // AfterConnectionLost(recover). Taken once per
    // connection: false without doing anything when the stream is not open
    // (another thread has taken it already).
    bool HandleDataStreamError(bool recover);

    // Reads the address and port (Ipv4Info rules: default port 40303, ports
    // outside 1..65535 refused and logged).
    void ParseTransportNamedValues(const Utilities::NamedValues& components, std::optional<std::string>& address,
                                   std::optional<std::int32_t>& port);
    // text = address + ":" + port; always true.
    static bool BuildMinimalTransportString(const std::string& address, std::int32_t port, std::string& text);

protected:
    // socket is only stored here, so it may be a subclass member not yet
    // built.
    Ipv4SocketDataStream(Ipv4Socket& socket, PacketFilters::PacketFilterType filterType,
                         const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                         std::shared_ptr<Logging::IAddTextToLog> logger);

    // Sets the address, port and names from components.
    void SetNamesFrom(const Utilities::NamedValues& components);

    // Under the lock, before anything else in Open: false (having logged
    // why) to give up without a failure line.
    virtual bool PrepareOpen() { return true; }
    // Under the lock: makes the connection the reader will use; false (with
    // error set when there is something to say) when there is none.
    virtual bool Connect(std::string& error) = 0;
    // After the error path has closed the stream; its answer is
    // HandleDataStreamError's.
    virtual bool AfterConnectionLost(bool recover) = 0;
    void LogLine(Logging::LogLevel level, Logging::LogCategory category, const std::string& text);

    // Ends the connection and wakes the reader, which then ends its pass
    // (see DataStream).
    void StopForRelease() override;

    bool IsMarkedOpen() const { return open_; }
    const std::optional<std::string>& GetAddress() const { return address_; }
    const std::optional<std::int32_t>& GetPort() const { return port_; }

private:
    // Close, leaving the reader to end by itself when `reapReader` is
    // false (the error path: the reader then asks for an owed reconnect).
    void Close(bool reapReader);
    // Starts the reader worker; false with "Unable to start background task."
    bool StartBackgroundByteReader(std::string& error);
    // After a claimed error: log, 79, close, then the subclass's part.
    bool RunErrorPath(bool recover);

    static void RunByteStreamReader(void* stream);
    // Reads what the socket has pending for the turns; a failure is logged
    // at Error with the socket's text alone, unless the stream is closing.
    bool ReadPending(std::byte* buffer, std::size_t capacity, std::size_t& count);

    std::optional<std::string> address_;
    Threading::WorkerThread reader_;
    Transport::Ipv4Socket& socket_;
    std::string displayName_;
    std::string minimalTransportString_;
    std::optional<std::int32_t> port_;

    // Guards the descriptor, open_ and the error-path claim; recursive so
    // that Open may close on failure and a send's error path may close.
    std::recursive_mutex mutex_;
    std::atomic<bool> open_{false};

    // Who reads the connection: the reader, or the callback delivery's
    // thread while it runs no callback.
    StreamReadTurns turns_;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
