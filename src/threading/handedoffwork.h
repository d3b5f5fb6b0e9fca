#pragma once

namespace Corvelin::MotionControl::Threading {

// Where the shutdown waits for everything handed off to end on other threads:
// a worker body left to end (WorkerThread), a data stream destroyed on a
// thread of its own, a delivery still holding a removed simulated controller.
// Each registry of such work registers, once, how to wait for what it has
// been handed so far; the shutdown waits for all of them at once, whatever
// order they hand each other work in (a stream destroyed late stops a worker,
// a controller freed late hands its tick thread off).
//
// Any thread. Register never blocks or allocates; WaitUntilEnded blocks for
// as long as any handed-off work runs (one inside an application callback
// delays it).
class HandedOffWork {
public:
    // Waits until what the registry has been handed so far has ended;
    // whether there was anything to wait for (the calling thread's own work,
    // which it cannot wait for, does not count).
    using WaitUntilEndedFunction = bool (*)() noexcept;

    // Registers a registry's wait; each at most once, from the registry's
    // first use on. Registries are never unregistered.
    static void Register(WaitUntilEndedFunction waitUntilEnded) noexcept;

    // Repeats every registered wait until a whole round finds nothing left
    // to wait for: what one registry's work hands to another meanwhile is
    // waited for too. Never on a thread such work is waited for from (it
    // would wait for itself); a registry passes over the caller's own.
    static void WaitUntilEnded() noexcept;
};

}  // namespace Corvelin::MotionControl::Threading
