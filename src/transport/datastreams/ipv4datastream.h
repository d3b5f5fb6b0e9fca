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
#include "transport/datastreams/datastreamrecovery.h"
#include "transport/datastreams/ipv4socketdatastream.h"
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
// Communications Error Detected", "Reconnect postponed: no thread for it;
// asked for again until one is given" (see DataStream).
//
// Threads: the creator (constructor, first Open), any sending thread, the
// reader worker and the recovery worker. One mutex guards the socket's
// descriptor, the open state, the error path and Close: a send runs under
// it, the error path is taken at most once per connection, and the
// descriptor is closed only once the reader has stopped (Close wakes the
// reader at once). The destructor stops recovery before it closes.
class Ipv4DataStream : public Ipv4SocketDataStream {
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

    // "IPv4".
    std::string GetDataStreamTypeDisplayName() override;
    // Connected and reading.
    bool IsOpen() override;

    // Starts the recovery worker. When one is running it goes on retrying
    // until the stream is open (true); false once the stream is being
    // destroyed or the worker cannot start (the reconnect is then owed:
    // see DataStream::OweReconnect).
    bool StartBackgroundRecovery();

protected:
    // Refuses, logging "Open aborted. Missing or invalid address|port".
    bool PrepareOpen() override;
    // Creates, configures and connects the socket.
    bool Connect(std::string& error) override;
    // When recover, starts recovery (its answer); otherwise true.
    bool AfterConnectionLost(bool recover) override;
    // Also ends recovery's reconnects and keeps a new one from starting.
    void StopForRelease() override;
    // Starts the recovery that found no thread when the connection was lost.
    void StartOwedReconnect() override;

private:
    // Stops recovery for good: no recovery starts afterwards. A reconnect
    // attempt in progress is interrupted.
    void StopBackgroundRecovery();
    // Abandons a reconnect attempt: one about to connect gives up, and a
    // connect under way is woken (see Connect). Any thread.
    void CancelOpen();

    static void RunCommunicationsRecovery(void* stream);

    // Declared before the recovery state; the destructor stops the reader
    // and recovery before anything is released.
    Transport::Ipv4Socket ownedSocket_;
    Threading::WorkerThread recovery_;
    const std::chrono::milliseconds recoveryInterval_;

    // Guards starting the recovery worker and the two flags below.
    std::mutex recoveryMutex_;
    bool recoveryRunning_ = false;    // the body has not yet decided to end
    bool recoveryRequested_ = false;  // an error came while it ran
    std::atomic<bool> recoveryDisabled_{false};
    // Tell a reconnect attempt that recovery is stopping (see Connect).
    std::atomic<bool> cancelOpen_{false};
    std::atomic<bool> connecting_{false};
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
