#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "threading/workerthread.h"
#include "transport/datastreams/datastream.h"
#include "transport/datastreams/datastreamrecovery.h"
#include "transport/ipv4socket.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// The host-controller protocol over a TCP connection to a controller's IPv4
// address and port ("type=ipv4,address=..,port=..", or "<address>:<port>";
// port 40303 when none is named). It connects with a 2-second timeout, sends
// the packets handed to it and runs a reader worker that feeds received
// bytes to the stream's packet filter. When reading or writing fails it
// reports a stream error (79), closes the connection and starts a recovery
// worker that reconnects: at once, then every recovery interval, until the
// stream is open again (80).
//
// Log lines begin "[IPv4] ": "Opened <address>:<port>", "Open <address>:<port>
// failed." (after the socket's own line), "Open aborted. Missing or invalid
// address|port", "<address>:<port> TX failure: <reason>", "<address>:<port>
// Communications Error Detected".
//
// Threads: the creator (constructor, first Open), any sending thread, the
// reader worker and the recovery worker. One mutex guards the socket's
// descriptor, the open state, the error path and Close: a send runs under
// it, the error path is taken at most once per connection, and the
// descriptor is closed only once the reader has stopped (Close wakes the
// reader at once). The destructor stops recovery before it closes.
class Ipv4DataStream : public DataStream {
public:
    static constexpr std::chrono::microseconds ConnectTimeout{2'000'000};

    // Reads address and port from components and opens the stream. A stream
    // whose first open fails stays closed; no recovery is started for it.
    // recoveryInterval is the pause between reconnect attempts.
    Ipv4DataStream(PacketFilters::PacketFilterType filterType,
                   const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                   const Utilities::NamedValues& components, std::shared_ptr<Logging::IAddTextToLog> logger,
                   std::chrono::milliseconds recoveryInterval = DataStreamRecovery::RetryInterval);
    // Stops recovery, then closes.
    ~Ipv4DataStream() override;

    // "<address>:<port>", or empty when either is unknown; fixed at
    // construction.
    std::string GetDataStreamDisplayName() override;
    // "IPv4".
    std::string GetDataStreamTypeDisplayName() override;
    // The "<address>:<port>" text, whatever the argument.
    std::string GetMinimalTransportString(const std::string& transportString) override;
    // Connected and reading.
    bool IsOpen() override;
    // True when components name the same "<address>:<port>" (exact text,
    // same default port), open or not.
    bool IsProviderOf(const Utilities::NamedValues& components) override;
    // Connects and starts the reader; logs "Opened" and raises 80, or logs
    // why not and stays closed. Nothing when already open.
    void Open() override;
    // Always true.
    bool SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType filterType) override;
    // Sends all bytes: 0; 16 when closed; 12 for null bytes with a count; 15
    // when the send fails (logged, the TX line names the bytes that went
    // out, and the error path with recovery follows). Count 0 sends nothing.
    ResultCode WriteBytes(const std::byte* bytes, unsigned count) override;

    // Wakes and stops the reader, then closes the socket. Logs nothing; the
    // names stay.
    void Close();

    // The error path: logs "Communications Error Detected", raises 79,
    // closes and, when recover, starts recovery. Taken once per connection:
    // false without doing anything when the stream is not open (another
    // thread has taken it already). Otherwise the recovery start's answer
    // (or true).
    bool HandleDataStreamError(bool recover);

    // Starts the recovery worker. When one is running it goes on retrying
    // until the stream is open (true); false once the stream is being
    // destroyed or the worker cannot start.
    bool StartBackgroundRecovery();

    // Reads the address and port (Ipv4Info rules: default port 40303, ports
    // outside 1..65535 refused and logged).
    void ParseTransportNamedValues(const Utilities::NamedValues& components, std::optional<std::string>& address,
                                   std::optional<std::int32_t>& port);
    // text = address + ":" + port; always true.
    static bool BuildMinimalTransportString(const std::string& address, std::int32_t port, std::string& text);

private:
    // Starts the reader worker; false with "Unable to start background task."
    bool StartBackgroundByteReader(std::string& error);
    // Stops recovery for good: no recovery starts afterwards. A reconnect
    // attempt in progress is interrupted.
    void StopBackgroundRecovery();
    // After a claimed error: log, 79, close, recovery.
    bool RunErrorPath(bool recover);
    void LogLine(Logging::LogLevel level, Logging::LogCategory category, const std::string& text);

    static void RunByteStreamReader(void* stream);
    static void RunCommunicationsRecovery(void* stream);

    // The reader worker and the socket are declared before the state that
    // the reader's error path touches, and are stopped by the destructor
    // before anything is released.
    std::optional<std::string> address_;
    Threading::WorkerThread reader_;
    Transport::Ipv4Socket socket_;
    std::string displayName_;
    std::string minimalTransportString_;
    Threading::WorkerThread recovery_;
    std::optional<std::int32_t> port_;
    const std::chrono::milliseconds recoveryInterval_;

    // Guards the descriptor, open_ and the error-path claim; recursive so
    // that Open may close on failure and a send's error path may close.
    std::recursive_mutex mutex_;
    std::atomic<bool> open_{false};

    // Guards starting the recovery worker and the two flags below.
    std::mutex recoveryMutex_;
    bool recoveryRunning_ = false;    // the body has not yet decided to end
    bool recoveryRequested_ = false;  // an error came while it ran
    std::atomic<bool> recoveryDisabled_{false};
    // Tell a reconnect attempt that recovery is stopping (see Open).
    std::atomic<bool> cancelOpen_{false};
    std::atomic<bool> connecting_{false};
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
