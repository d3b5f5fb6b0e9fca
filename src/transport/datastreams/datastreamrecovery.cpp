/*
 * Runs a stream's reopen attempts to their end inside the constructor: both constructors pass
 * their worker to one template loop, which alternates an open attempt with a cancellable pause.
 */
#include "transport/datastreams/datastreamrecovery.h"

#include "timing/polledtimer.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

DataStreamRecovery::DataStreamRecovery(IIsOpen* isOpen, IOpen* open, Threading::WorkerThread& worker,
                                       std::chrono::milliseconds retryInterval) {
    Run(isOpen, open, worker, retryInterval);
}

DataStreamRecovery::DataStreamRecovery(IIsOpen* isOpen, IOpen* open, Threading::WorkerContext& worker,
                                       std::chrono::milliseconds retryInterval) {
    Run(isOpen, open, worker, retryInterval);
}

template <typename Worker>
void DataStreamRecovery::Run(IIsOpen* isOpen, IOpen* open, Worker& worker, std::chrono::milliseconds retryInterval) {
    // Returns before either notification, so a null pointer reports neither entered nor exited to
    // the worker.
    if (isOpen == nullptr || open == nullptr) {
        return;
    }
    worker.NotifyWorkerEntered();
    while (!isOpen->IsOpen() && !worker.IsCancelRequested()) {
        open->Open();
        // Open returns no result, so success is read here; otherwise a full pause would follow it.
        if (isOpen->IsOpen()) {
            break;
        }
        // Only this loop reopens the stream, so nothing but a cancel can
        // end the pause early.
        const Timing::PolledTimer retry(retryInterval, true);
        while (!retry.IsMaxWaitExceeded()) {
            // A wait ending early without a cancel resumes for the rest: 1000 ms into 2500, about
            // 1500 remain. The break leaves only the pause; the outer condition then ends the
            // loop.
            if (worker.WaitFor(retry.Remaining())) {
                break;
            }
        }
    }
    worker.NotifyWorkerExited();
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
