#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "threading/heldcalls.h"
#include "threading/ideliveryidlework.h"
#include "threading/ithreadlog.h"
#include "threading/workerthread.h"

namespace Corvelin::MotionControl::Threading {

// Runs the application callbacks raised on a thread that must never run
// application code itself (a thread that reads a data stream, reopens it or
// ticks simulated controllers, and a timer's tick: a device's status
// polling, a stream's watchdog, each handing over to a delivery of the
// timer's own): that thread hands them over, and they run
// on the delivery's own thread, one at a time, in the order handed over,
// as they would at the end of a call on an application thread. A waiting
// call made in such a callback therefore waits as on any thread, while the
// handing thread goes on with its work (the reply it waits for included).
//
// The thread is started by the first hand-over, so an owner nobody listens
// to costs no thread. A hand-over never waits: the handing thread goes on
// at once, whatever the callbacks hold up. What waits is bounded by
// MaxHeldBytes: a call handed over as one that may be left out (a received
// packet's, say) which finds the bound reached is dropped and counted, and
// the count is told in a Warning beginning "Callbacks fell behind:" (the
// first at once, then at most one every WarningSpacing while calls are
// left out, the rest as soon as the delivery has caught up, or when it
// stops); any other call (a stream opening or failing) is always held, so
// only calls that come seldom are handed over so (the lines a marked thread
// logs go elsewhere: see the logging service).
// Once a slow callback returns, one wake-up runs everything waiting, so
// the delivery catches up at the rate calls come.
//
// A delivery may be given idle work (SetIdleWork): the reading of its
// stream, which its thread then does whenever it has no calls to run, and
// lets go of before it runs them. A status read and its callback then take
// one wake-up, as they would on a single thread, while the stream is still
// read, by its reader, whenever a callback runs.
//
// Which thread hands over is marked with a Mark, for as long as the
// thread's body runs; DeferredCallbacks asks OfThisThread where the calls
// it held back go when the thread's outermost scope closes. Nothing else
// decides it.
//
// The owner makes, stops and destroys it (any thread but its own for the
// destructor to wait; on its own thread the thread is handed off and
// joined later, see WorkerThread::Shutdown). Hand is called by marked
// threads; OfThisThread by anyone. No call of the delivery is made under
// its lock, nor is any line logged under it: the lines of its thread's
// start (a refusal, a late start) are logged once the start has let go,
// since their callbacks may be handed to this very delivery.
class CallbackDelivery {
public:
    // Calls handed over, each with whether it may be left out and what it
    // is counted as holding (see HeldCalls).
    using Calls = HeldCalls;

    // Made when the delivery gets calls to run, on the handing thread,
    // under the delivery's lock (so it must not block), and dropped, on the
    // delivery's thread with no lock held, once it has run them all: lets
    // the owner count the delivery as a thread inside it (a data stream is
    // destroyed only once no thread is inside). After the drop the
    // delivery touches nothing of its owner.
    using HoldOwner = std::function<std::shared_ptr<void>()>;

    // What the calls waiting to run may hold at most, counted as HeldCalls
    // counts them: each call's place and what it points to. A received
    // status raises a call for each kind of callback registered (its
    // packet's, each notification it raises), held together in batches
    // (HeldBatch) as the packet's bytes and each notification's parameters,
    // some 75 bytes in all with every kind for a stepper's: this holds some
    // 50,000 statuses (more with fewer kinds), most of a minute of a
    // controller pushing 1,000 a second, so a callback that holds its
    // delivery for seconds loses none, while one that waits for ever holds
    // 4 MiB at most.
    static constexpr std::size_t MaxHeldBytes = 4 * 1024 * 1024;
    // The least time between two "Callbacks fell behind:" Warnings.
    static constexpr std::chrono::seconds WarningSpacing{10};

    explicit CallbackDelivery(HoldOwner holdOwner = {});
    // Stop.
    ~CallbackDelivery();

    CallbackDelivery(const CallbackDelivery&) = delete;
    CallbackDelivery& operator=(const CallbackDelivery&) = delete;

    // Logger for the thread's start and stop lines and the "Callbacks fell
    // behind:" Warnings.
    void Initialize(std::shared_ptr<IThreadLog> logger);

    // Moves `calls`, in order, behind the calls already waiting (leaving
    // out, and counting, those that may be left out and would pass the
    // bound), and starts the thread if it is not running. Never waits; may
    // log the Warning. False, leaving in `calls` what it did not take, once
    // stopped, when no thread can be started or without memory to take
    // them: the caller runs those itself.
    bool Hand(Calls& calls);

    // Sets the work the thread does while it has no calls to run (see
    // IDeliveryIdleWork), or, with null, takes it off: from then on the
    // thread makes no call of the work, and, called on any other thread,
    // this waits until the thread has left a call of it under way (it is
    // woken at once). `work` must outlive its setting.
    void SetIdleWork(IDeliveryIdleWork* work);

    // Runs what waits, then ends the thread: waits for it (up to
    // WorkerThread::StopLimit) unless called on it. Hand gives false from
    // then on.
    void Stop();

    // What WhereCallbacksRun gives on this delivery's thread and on the
    // threads marked with it. Only compared, never used.
    const void* Place() const noexcept { return state_.get(); }

    // Marks the calling thread, for the mark's life, as one whose held-back
    // callbacks go to `delivery` (which must outlive the mark). Marks
    // nest; the innermost counts.
    class Mark {
    public:
        explicit Mark(CallbackDelivery& delivery) noexcept;
        ~Mark();
        Mark(const Mark&) = delete;
        Mark& operator=(const Mark&) = delete;

    private:
        CallbackDelivery* const previous_;
    };

    // The delivery the calling thread is marked with (the innermost Mark);
    // null on a thread with no mark (an application's, a delivery's own
    // while it runs calls). A delivery's own thread reading its stream as
    // idle work is marked with it while it reads: what the bytes read
    // raise is handed back to it, to run once the reading is let go.
    static CallbackDelivery* OfThisThread() noexcept;

    // Names the thread on which what the calling thread holds back runs:
    // the same for a marked thread and its delivery's thread, the calling
    // thread's own for any other. Only compared, never used.
    static const void* WhereCallbacksRun() noexcept;

    // For tests: the most that the calls waiting in any one delivery have
    // held, by the count above, since the last ResetMostHeld. Any thread;
    // waits only for deliveries being made or destroyed. Each delivery
    // keeps its own most under the lock it takes anyway, so a hand-over
    // pays nothing shared for it.
    static std::size_t MostHeld() noexcept;
    static void ResetMostHeld() noexcept;

private:
    struct State;

    static void Deliver(const std::shared_ptr<State>& state, WorkerContext& context);
    static void Tell(const State& state, std::size_t leftOut);
    bool EnsureStarted();

    const std::shared_ptr<State> state_;
    std::mutex startMutex_;
    bool stopped_ = false;
    WorkerThread worker_;
};

}  // namespace Corvelin::MotionControl::Threading
