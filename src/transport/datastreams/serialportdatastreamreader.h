#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "logging/iaddtexttolog.h"
#include "threading/workerthread.h"
#include "transport/datastreams/ibytereceiver.h"
#include "transport/datastreams/idatastreamreader.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// The receive loop of a serial-port stream. Constructing the reader runs the
// whole loop on the calling thread (the stream's reader worker) and returns
// when the worker is cancelled, the stream is let go, the wake descriptor
// becomes readable (the stream is closing) or the port fails.
//
// Each wake-up reads everything the port has ready with one read() and hands
// it to the receiver in arrival order, so a reply costs one system call, not
// one per byte. Waits are bounded by the poll period so a cancel is noticed
// even without the wake descriptor. Bytes that arrive together with a
// hang-up are delivered before the hang-up is reported.
//
// Failures are logged as "[SERIALPORT] RX failure: <reason>" (Error,
// Internal) and end the loop with exit code 1; the stream then takes its
// error path on this thread.
class SerialPortDataStreamReader : public IDataStreamReader {
public:
    static constexpr std::chrono::milliseconds PollPeriod{250};
    // Larger than any reply; a longer burst is simply read in several turns.
    static constexpr std::size_t ReadBufferSize = 4096;

    // handle: the open port (not owned). wakeHandle: read end of the
    // stream's wake pipe, or -1. receiver: the stream's packet filter; may be
    // empty, the bytes are then dropped. worker: the worker this runs on, for
    // the cancel flag and the entered/exited handshake. letGo: the stream's
    // flag, set once its last owner has let it go (it outlives the loop).
    SerialPortDataStreamReader(int handle, int wakeHandle, std::shared_ptr<IByteReceiver> receiver,
                               Threading::WorkerThread& worker, const std::atomic<bool>& letGo,
                               std::shared_ptr<Logging::IAddTextToLog> logger);

    SerialPortDataStreamReader(const SerialPortDataStreamReader&) = delete;
    SerialPortDataStreamReader& operator=(const SerialPortDataStreamReader&) = delete;

    // 0 after a stop on request, 1 after a read failure.
    int GetExitCode() const override;

private:
    void BlockingLoop();
    // Reads what the port has ready into buffer (count: bytes read) and
    // checks the poll events; false, logged, when the port has failed.
    bool ProcessReturnedEvents(short revents, std::byte* buffer, std::size_t capacity, std::size_t& count);
    void LogReadFailure(const std::string& text);

    const int handle_;
    const int wakeHandle_;
    int exitCode_ = 0;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const std::shared_ptr<IByteReceiver> receiver_;
    Threading::WorkerThread& worker_;
    const std::atomic<bool>& letGo_;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
