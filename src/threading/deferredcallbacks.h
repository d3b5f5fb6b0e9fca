#pragma once

#include <functional>

namespace Corvelin::MotionControl::Threading {

// Holds back the application callbacks a thread raises while it may hold
// library locks, and runs them, on the same thread and in the order raised,
// once it has let go of them.
//
// The places that take locks on the way to a callback (the packet filter
// handing a packet to the modules, the simulated stream answering a write,
// a simulated controller's tick) open a Scope; a registry about to call an application
// callback hands the call to Run. Inside a scope the call is queued; when the
// outermost scope of the thread closes, the queue runs with no scope open,
// so a callback may call any ZORV_ function (whose own scope then takes the
// rest of the queue along, in order). Outside any scope Run calls at once.
//
// Per thread; nothing is shared between threads. A queued call must not
// throw, and must look its callback up again when it runs (it may have been
// unregistered since it was queued).
class DeferredCallbacks {
public:
    class Scope {
    public:
        Scope() noexcept;
        // The outermost scope runs what was queued.
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Queues `call` while a scope is open on this thread, else calls it.
    // Without memory to queue it, calls it at once.
    static void Run(std::function<void()> call);
};

}  // namespace Corvelin::MotionControl::Threading
