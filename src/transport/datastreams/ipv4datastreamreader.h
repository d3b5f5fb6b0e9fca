#pragma once

#include <memory>

#include "logging/iaddtexttolog.h"
#include "threading/workerthread.h"
#include "transport/datastreams/idatastreamreader.h"
#include "transport/datastreams/streamreadturns.h"
#include "transport/ipv4socket.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// The reader loop of an IPv4 stream, run on the stream's reader worker:
// constructing it runs the whole loop. Each turn waits up to the socket's
// read wait and reads what is pending while the turn is the reader's (see
// StreamReadTurns: the stream's callback delivery reads while it runs no
// callback); the turns hand the bytes to the stream's packet filter.
//
// The loop ends when the worker is cancelled or the socket is interrupted
// (the stream is closing; exit code 0), or on a read failure, logged by the
// stream's read, or a failed wait, logged here at Error ("Read failure. "
// and the wait's text) (exit code 1; the stream then takes its error path).
// It reports entered and exited to the worker, exited before the stream
// handles the error.
class Ipv4DataStreamReader : public IDataStreamReader {
public:
    // logger may be null.
    Ipv4DataStreamReader(Ipv4Socket& socket, StreamReadTurns& turns, Threading::WorkerThread& worker,
                         std::shared_ptr<Logging::IAddTextToLog> logger);
    ~Ipv4DataStreamReader() override = default;

    Ipv4DataStreamReader(const Ipv4DataStreamReader&) = delete;
    Ipv4DataStreamReader& operator=(const Ipv4DataStreamReader&) = delete;

    // 0 after a stop on request, 1 after a read failure.
    int GetExitCode() const override;

private:
    void BlockingLoop();
    bool IsStopRequested() const;

    Ipv4Socket& socket_;
    StreamReadTurns& turns_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    int exitCode_ = 0;
    Threading::WorkerThread& worker_;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
