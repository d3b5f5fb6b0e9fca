#pragma once

#include <chrono>

#include "threading/workercontext.h"
#include "threading/workerthread.h"
#include "transport/datastreams/iisopen.h"
#include "transport/datastreams/iopen.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// The loop a stream's recovery worker runs after a communication error: it
// reopens the stream at once and then once per retry interval until the
// stream is open or the worker is asked to cancel. It gives up only on
// cancel; it writes no log line of its own (the stream's Open logs its
// attempts).
//
// The whole loop runs inside the constructor, on the recovery worker's own
// thread, and reports entered and exited to the worker. Between attempts it
// sleeps on the worker's cancellable wait, so a cancel ends it at once. The
// stream kind stops its recovery worker before it closes the stream, so the
// loop never touches a closed or freed stream.
class DataStreamRecovery {
public:
    static constexpr std::chrono::milliseconds RetryInterval{2500};

    // For bodies started with WorkerThread::Start(function, argument): the
    // worker's handshake and wait address the body's own run.
    DataStreamRecovery(IIsOpen* isOpen, IOpen* open, Threading::WorkerThread& worker,
                       std::chrono::milliseconds retryInterval = RetryInterval);
    // For bodies started with WorkerThread::Start(Body).
    DataStreamRecovery(IIsOpen* isOpen, IOpen* open, Threading::WorkerContext& worker,
                       std::chrono::milliseconds retryInterval = RetryInterval);
    virtual ~DataStreamRecovery() = default;

    DataStreamRecovery(const DataStreamRecovery&) = delete;
    DataStreamRecovery& operator=(const DataStreamRecovery&) = delete;

private:
    template <typename Worker>
    static void Run(IIsOpen* isOpen, IOpen* open, Worker& worker, std::chrono::milliseconds retryInterval);
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
