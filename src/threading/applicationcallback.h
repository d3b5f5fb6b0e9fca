#pragma once

namespace Corvelin::MotionControl::Threading {

// Marks the calling thread as running an application callback (a packet,
// packets-transceived, notification, logging or device-list callback) for
// the scope's life, so that the calls a callback must not make (start-up and
// shutdown) can tell where they run, whichever thread delivers it, and so
// that stopping the worker that runs it does not cut its calls' waits (see
// WorkerThread::CurrentThreadStopToken). Each
// registry's handler opens one around its call of the application's
// function; scopes nest (a callback's call raising another callback).
//
// Per thread; never blocks, never allocates.
class ApplicationCallback {
public:
    ApplicationCallback() noexcept;
    ~ApplicationCallback();
    ApplicationCallback(const ApplicationCallback&) = delete;
    ApplicationCallback& operator=(const ApplicationCallback&) = delete;

    // True while a scope is open on this thread.
    static bool IsRunning() noexcept;
};

}  // namespace Corvelin::MotionControl::Threading
