#pragma once

#include <termios.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "threading/workerthread.h"
#include "transport/datastreams/datastream.h"
#include "transport/datastreams/datastreamrecovery.h"
#include "transport/datastreams/streamreadturns.h"
#include "transport/itransportutilities.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// The host-controller protocol over a USB serial port: a device node whose
// path begins "/dev/ttyUSB", opened at 115200 baud, 8 data bits, no parity,
// one stop bit, raw. A reader worker (SerialPortDataStreamReader) feeds every
// received byte to the stream's packet filter. When reading or writing fails
// the stream logs "Communications Error Detected", raises 79, closes the port
// and runs a recovery worker that reopens it at once and then once per
// recovery interval; every successful open raises 80.
//
// Log lines begin "[SERIALPORT]": "Opened <port>", "Closed <port>", "Open
// <port> failed", "Open <port> refused: the port is in use by another
// program or stream", "Open aborted. Missing or invalid port specifier: a
// serial port is a path beginning with /dev/ttyUSB, not "<port>"" (the port
// escaped and cut short as needed; ", and none was given" when none is),
// "<port> TX failure: <reason>", "<port> Communications Error Detected",
// "Reconnect postponed: no thread for it; asked for again until one is
// given" (see DataStream).
//
// Locking. A lifecycle lock (recursive) serialises Open, Close and the error
// path, so the port is opened and closed exactly once per cycle and an error
// is reported once however many threads meet it. It is let go while 79 and
// 80 are raised: a consumer may close a device, on that thread or through
// another thread that needs the lock. A write lock covers every
// use of the descriptor by a writer, so it is never closed under a write and
// writes do not interleave. The reader uses the descriptor without a lock: it
// is stopped (woken at once through a pipe) before the descriptor closes, and
// a reader that fails while another thread is closing the stream leaves the
// error path to that thread instead of waiting for it. A write that fails
// hands its error path to the recovery worker, so the writer's thread never
// waits for the reader. A stream let go while a thread is inside it (see
// DataStreamRelease) gives the port back at once, without the lifecycle lock
// and without waiting for its reader.
class SerialPortDataStream : public DataStream {
public:
    static constexpr std::string_view TypeDisplayName = "SERIALPORT";
    // A port is accepted only when its path starts with this (case-sensitive).
    static constexpr std::string_view PortPrefix = "/dev/ttyUSB";
    // One wait for the port to take more bytes.
    static constexpr std::chrono::milliseconds WriteWait{250};
    // A write that has not completed after this long fails with 15.
    static constexpr std::chrono::milliseconds DefaultWriteLimit{2000};

    // Copies the components ("port", or else the bare value, names the
    // device) and opens the port. A stream whose first open fails stays
    // constructed and closed; no recovery is started for it.
    SerialPortDataStream(PacketFilters::PacketFilterType filterType,
                         const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                         const Utilities::NamedValues& components, std::shared_ptr<Logging::IAddTextToLog> logger,
                         std::chrono::milliseconds recoveryInterval = DataStreamRecovery::RetryInterval,
                         std::chrono::milliseconds writeLimit = DefaultWriteLimit);
    // Stops recovery, then closes the port (restoring its settings).
    ~SerialPortDataStream() override;

    // The port path once the stream is open and its reader runs; empty
    // before, while the open's notification 80 is delivered (the reader
    // starts after it), after a close and when the reader could not start.
    std::string GetDataStreamDisplayName() override;
    // The stream's own components in name order without "type"; "port" is
    // written as its bare value, other components as name=value ("=value"
    // for the unnamed one). The argument is not used.
    std::string GetMinimalTransportString(const std::string& transportString) override;
    bool IsOpen() override;
    // True when the components classify as a serial port and name the same
    // valid port as this stream's, open or not.
    bool IsProviderOf(const Utilities::NamedValues& components) override;
    // Opens and configures the port, raises 80 and starts the reader. Does
    // nothing on an open stream. The port is held exclusively while open (an
    // advisory lock on the open description and the terminal's exclusive
    // mode): an open of a port already held, by another program or by
    // another stream of this process under another name, fails at once,
    // logs "Open <port> refused: ..." and takes nothing from the line.
    void Open() override;
    // Whether the last open failed because the port was held elsewhere.
    // Meant for the thread that made the stream, once its first open failed.
    bool IsPortInUse() const { return portInUse_.load(); }
    // Always true.
    bool SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType filterType) override;
    // Writes all bytes: 0; 16 when not open (nothing logged); 12 for null
    // bytes with a count; 15 when the port fails or does not take the bytes
    // within the write limit, after which the error path runs on the recovery
    // worker. The TX line and the bytes-written handlers see the bytes
    // actually written.
    ResultCode WriteBytes(const std::byte* bytes, unsigned count) override;
    std::string GetDataStreamTypeDisplayName() override;

    // Stops the reader, restores the port's settings and closes it. Does not
    // stop a running recovery.
    void Close();

    // The port named by components ("port", else the bare value) when it
    // starts with PortPrefix; otherwise false and port empty.
    static bool GetPortString(const Utilities::NamedValues& components, std::string& port);

protected:
    // Gives the port back (its settings, exclusive mode, lock and
    // descriptor) at once, wakes the reader, which ends its pass, and ends
    // recovery: nothing reopens the port any more (see DataStream).
    void StopForRelease() override;
    // Starts the recovery that found no thread when the port was lost,
    // unless the port is open again; owed still while another thread is
    // closing or reopening the stream.
    void StartOwedReconnect() override;

private:
    // Scoped hold of the lifecycle lock; see AcquireLifecycle.
    class LifecycleHold {
    public:
        // yieldToClose: give up, rather than wait, while another holder is
        // closing the stream (always so on the stream's reader thread).
        explicit LifecycleHold(SerialPortDataStream& stream, bool yieldToClose = false);
        ~LifecycleHold();
        LifecycleHold(const LifecycleHold&) = delete;
        LifecycleHold& operator=(const LifecycleHold&) = delete;
        bool IsHeld() const { return held_; }

    private:
        SerialPortDataStream& stream_;
        const bool held_;
    };

    // Recursive. On this stream's reader thread, or when yieldToClose is
    // set, it gives up (false) while another holder is joining the reader
    // (closing or reopening the stream), which may be waiting for the
    // caller.
    bool AcquireLifecycle(bool yieldToClose);
    void ReleaseLifecycle();

    // The following run with the lifecycle lock held.
    bool OpenInternal(const std::string& port);
    // Closes, and logs why the open failed.
    void FailOpen(const std::string& port);
    // released: the stream's last owner let it go (StopForRelease, which
    // holds the port lock instead): the reader is not waited for, and the
    // descriptor is retired rather than closed.
    void CloseLocked(bool released = false);
    // "Communications Error Detected", 79, close, and recovery if asked.
    // Nothing when the stream is already closed: the error was handled.
    bool HandleDataStreamError(bool recover);
    bool StartBackgroundRecovery();

    // Without the lifecycle lock (the recovery body takes it).
    void StopBackgroundRecovery();
    // A write made during the given opening failed: have the recovery worker
    // take the error path, unless the stream has closed or reopened since.
    void ReportWriteFailure(std::uint64_t opening);

    void RequestReaderStop();
    // Stops and joins the reader. Meanwhile a reader waiting for the
    // lifecycle lock gives up rather than wait for the caller.
    void JoinReader();
    // Closes the port's open description and keeps its descriptor number
    // (on /dev/null) until the destructor.
    void RetireHandle(int handle);
    void DrainWakePipe();
    void Log(Logging::LogLevel level, Logging::LogCategory category, std::string_view text);

    static void RunByteStreamReader(void* stream);
    static void RunCommunicationsRecovery(void* stream);

    const Utilities::NamedValues components_;
    const std::unique_ptr<ITransportUtilities> transportUtilities_;
    const std::chrono::milliseconds recoveryInterval_;
    const std::chrono::milliseconds writeLimit_;

    // Changed only with both the lifecycle and the write lock held.
    std::atomic<int> handle_{-1};
    // How many times the port has opened: tells one opening from the next
    // where a reopen gets the same descriptor. Changed with handle_.
    std::atomic<std::uint64_t> openings_{0};
    // The settings the port had when opened; put back at close.
    termios savedSettings_{};
    // Copy of handle_ for the reader about to start.
    int readerHandle_ = -1;
    // Set by each open: the port was held elsewhere.
    std::atomic<bool> portInUse_{false};

    std::mutex writeMutex_;
    // Held by an open of the port and by the close of a release, so the
    // release never misses a port being opened.
    std::mutex portMutex_;
    // A descriptor number kept after a release (see RetireHandle).
    int retiredHandle_ = -1;

    mutable std::mutex nameMutex_;
    std::string displayName_;

    std::mutex lifecycleMutex_;
    std::condition_variable lifecycleChanged_;
    std::thread::id lifecycleOwner_;
    unsigned lifecycleDepth_ = 0;
    // A holder of the lifecycle lock is joining the reader.
    bool waitingForReader_ = false;
    // Under the lifecycle lock.
    bool destroying_ = false;
    bool recoveryActive_ = false;
    bool errorPending_ = false;
    // The opening whose write failed, for errorPending_.
    std::uint64_t errorPendingOpening_ = 0;
    // The error path of this opening has begun.
    bool errorClaimed_ = false;
    // The last owner let the stream go while a thread was inside it:
    // nothing reopens the port (set without the lifecycle lock, which the
    // releasing thread may not be able to take).
    std::atomic<bool> released_{false};

    // Self-pipe that wakes the reader when the stream closes.
    int wakeRead_ = -1;
    int wakeWrite_ = -1;

    Threading::WorkerThread readerWorker_;
    Threading::WorkerThread recoveryWorker_;

    // Who reads the port: the reader, or the callback delivery's thread
    // while it runs no callback.
    StreamReadTurns turns_;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
