#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "logging/iaddtexttolog.h"
#include "threading/workerthread.h"
#include "transport/datastreams/idatastreamreader.h"
#include "transport/datastreams/streamreadturns.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// The receive loop of a serial-port stream. Constructing the reader runs the
// whole loop on the calling thread (the stream's reader worker) and returns
// when the worker is cancelled, the stream is let go, the wake descriptor
// becomes readable (the stream is closing) or the port fails.
//
// Each turn waits up to the poll period and reads what the port has ready
// while the turn is the reader's (see StreamReadTurns: the stream's callback
// delivery reads while it runs no callback). Waits are bounded by the poll
// period so a cancel is noticed even without the wake descriptor.
//
// Failures are logged as "[SERIALPORT] RX failure: <reason>" (Error,
// Internal), by ReadReady whichever thread read, or here for a failed wait,
// and end the loop with exit code 1; the stream then takes its error path
// on this thread.
class SerialPortDataStreamReader : public IDataStreamReader {
public:
    static constexpr std::chrono::milliseconds PollPeriod{250};

    // turns: the stream's, connected to the open port. worker: the worker
    // this runs on, for the cancel flag and the entered/exited handshake.
    // letGo: the stream's flag, set once its last owner has let it go (it
    // outlives the loop). logger: for a failed wait; may be null, else it
    // outlives the loop.
    SerialPortDataStreamReader(StreamReadTurns& turns, Threading::WorkerThread& worker,
                               const std::atomic<bool>& letGo, Logging::IAddTextToLog* logger);

    SerialPortDataStreamReader(const SerialPortDataStreamReader&) = delete;
    SerialPortDataStreamReader& operator=(const SerialPortDataStreamReader&) = delete;

    // 0 after a stop on request, 1 after a read failure.
    int GetExitCode() const override;

    // Reads what the port (handle) has ready, given the events its wait
    // reported, with one read() into buffer (count: bytes read), and checks
    // the events: false, logged, when the port has failed. Bytes that arrive
    // together with a hang-up are read before the hang-up is reported.
    static bool ReadReady(int handle, short events, std::byte* buffer, std::size_t capacity, std::size_t& count,
                          Logging::IAddTextToLog* logger);

private:
    void BlockingLoop();
    static void LogReadFailure(Logging::IAddTextToLog* logger, const std::string& text);

    StreamReadTurns& turns_;
    int exitCode_ = 0;
    Threading::WorkerThread& worker_;
    const std::atomic<bool>& letGo_;
    Logging::IAddTextToLog* const logger_;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
