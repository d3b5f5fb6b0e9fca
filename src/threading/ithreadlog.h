#pragma once

#include <string>

namespace Corvelin::MotionControl::Threading {

// Where a worker thread reports that it could not start or stop as asked.
// The threading layer sits below logging, so it names only this narrow
// sink; the logging interface (Logging::IAddTextToLog) implements it, which
// lets every owner hand its logger to a worker unchanged.
//
// Called on the owner's thread (start, stop) or on the worker's own thread
// (a stop from inside the body); must not block for long and must not call
// back into the worker. Results are not reported: a lost line changes
// nothing for the thread.
class IThreadLog {
public:
    virtual ~IThreadLog() = default;

    // A thread that was already running, or a stop that overran its limit.
    virtual void LogThreadWarning(const std::string& text) = 0;
    // A thread that could not be made or did not enter in time.
    virtual void LogThreadError(const std::string& text) = 0;
};

}  // namespace Corvelin::MotionControl::Threading
