#pragma once

namespace Corvelin::MotionControl::Transport::DataStreams {

// The loop a stream's reader worker runs. Constructing a reader runs the
// whole loop on the calling thread; afterwards the exit code tells how it
// ended: 0 after a stop on request, 1 after a read failure (the stream then
// takes its error path). Owned by its worker; the stream it reads for must
// outlive it (the stream stops the worker before it closes).
class IDataStreamReader {
public:
    virtual ~IDataStreamReader() = default;

    virtual int GetExitCode() const = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
