#pragma once

namespace Corvelin::MotionControl::Transport::DataStreams {

// The loop a stream's reader worker runs. Constructing a reader runs the
// whole loop on the calling thread; afterwards the exit code tells how it
// ended: 0 after a stop on request, 1 after a read failure (the stream then
// takes its error path).
class IDataStreamReader {
public:
    virtual ~IDataStreamReader() = default;

    virtual int GetExitCode() const = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
