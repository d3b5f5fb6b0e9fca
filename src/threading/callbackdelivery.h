#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include "threading/ithreadlog.h"
#include "threading/workerthread.h"

namespace Corvelin::MotionControl::Threading {

// Runs the application callbacks raised on a thread that must never run
// application code itself (a thread that reads a data stream, reopens it or
// ticks simulated controllers): that thread hands them over, and they run
// on the delivery's own thread, one at a time, in the order handed over,
// as they would at the end of a call on an application thread. A waiting
// call made in such a callback therefore waits as on any thread, while the
// handing thread goes on with its work (the reply it waits for included).
//
// The thread is started by the first hand-over, so an owner nobody listens
// to costs no thread. At most MaxPending calls wait; a hand-over beyond
// that waits for room (see Hand), so a callback that never returns holds
// the handing thread up, never memory.
//
// Which thread hands over is marked with a Mark, for as long as the
// thread's body runs; DeferredCallbacks asks OfThisThread where the calls
// it held back go when the thread's outermost scope closes. Nothing else
// decides it.
//
// The owner makes, stops and destroys it (any thread but its own for the
// destructor to wait; on its own thread the thread is handed off and
// joined later, see WorkerThread::Shutdown). Hand is called by marked
// threads; IsDeliveryThread and OfThisThread by anyone. No call of the
// delivery is made under its lock.
class CallbackDelivery {
public:
    using Call = std::function<void()>;
    using Calls = std::list<Call>;
    // Made when the delivery gets calls to run, on the handing thread,
    // under the delivery's lock (so it must not block), and dropped, on the
    // delivery's thread with no lock held, once it has run them all: lets
    // the owner count the delivery as a thread inside it (a data stream is
    // destroyed only once no thread is inside). After the drop the
    // delivery touches nothing of its owner.
    using HoldOwner = std::function<std::shared_ptr<void>()>;

    // Calls waiting to run at most. A call is a packet or a notification
    // with its own copy (a few hundred bytes): with 1024 a callback that
    // waits lets its stream run at most that far ahead, well under a
    // megabyte, and a stream that delivers in bursts never waits.
    static constexpr std::size_t MaxPending = 1024;

    explicit CallbackDelivery(HoldOwner holdOwner = {});
    // Stop.
    ~CallbackDelivery();

    CallbackDelivery(const CallbackDelivery&) = delete;
    CallbackDelivery& operator=(const CallbackDelivery&) = delete;

    // Logger for the thread's start and stop lines.
    void Initialize(std::shared_ptr<IThreadLog> logger);

    // Moves `calls`, in order, behind the calls already waiting, and
    // starts the thread if it is not running. While MaxPending calls wait
    // it waits for room, with whatever locks the caller holds (so call it
    // with none), unless the calling worker is asked to stop (its owner
    // closes it): the rest is then taken beyond the bound, so no call is
    // lost. False, leaving in `calls` what it did not take, once stopped or
    // when no thread can be started: the caller runs those itself.
    bool Hand(Calls& calls);

    // Runs what waits, then ends the thread: waits for it (up to
    // WorkerThread::StopLimit) unless called on it. Hand gives false from
    // then on.
    void Stop();

    // True on this delivery's own thread.
    bool IsDeliveryThread() const;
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

    // The delivery the calling thread is marked with; null on every other
    // thread (an application's, a delivery's own, a timer's).
    static CallbackDelivery* OfThisThread() noexcept;

    // Names the thread on which what the calling thread holds back runs:
    // the same for a marked thread and its delivery's thread, the calling
    // thread's own for any other. Only compared, never used.
    static const void* WhereCallbacksRun() noexcept;

private:
    struct State;

    static void Deliver(const std::shared_ptr<State>& state, WorkerContext& context);
    bool EnsureStarted();

    const std::shared_ptr<State> state_;
    std::mutex startMutex_;
    bool stopped_ = false;
    WorkerThread worker_;
};

}  // namespace Corvelin::MotionControl::Threading
