#pragma once

#include <memory>

#include "logging/iaddtexttolog.h"
#include "threading/workerthread.h"
#include "transport/datastreams/ibytereceiver.h"
#include "transport/datastreams/idatastreamreader.h"
#include "transport/ipv4socket.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// The reader loop of an IPv4 stream, run on the stream's reader worker:
// constructing it runs the whole loop. Each turn waits up to the socket's
// read wait for data, takes everything pending with one receive and hands
// it, in order, to the byte receiver (the stream's packet filter; may be
// empty): two system calls per reply.
//
// The loop ends when the worker is cancelled or the socket is interrupted
// (the stream is closing; exit code 0), or on a read failure, which it logs
// at Error with the socket's text alone (exit code 1; the stream then takes
// its error path). It reports entered and exited to the worker, exited
// before the stream handles the error.
class Ipv4DataStreamReader : public IDataStreamReader {
public:
    // Bytes handed over per receive at most.
    static constexpr unsigned BufferSize = 4096;

    Ipv4DataStreamReader(Ipv4Socket& socket, std::shared_ptr<IByteReceiver> receiver,
                         Threading::WorkerThread& worker, std::shared_ptr<Logging::IAddTextToLog> logger);
    ~Ipv4DataStreamReader() override = default;

    Ipv4DataStreamReader(const Ipv4DataStreamReader&) = delete;
    Ipv4DataStreamReader& operator=(const Ipv4DataStreamReader&) = delete;

    // 0 after a stop on request, 1 after a read failure.
    int GetExitCode() const override;

private:
    void BlockingLoop();
    bool IsStopRequested() const;

    Ipv4Socket& socket_;
    int exitCode_ = 0;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const std::shared_ptr<IByteReceiver> receiver_;
    Threading::WorkerThread& worker_;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
