#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <utility>

#include "threading/callbackdelivery.h"
#include "threading/heldbatch.h"

namespace Corvelin::MotionControl::Threading {

// Holds back the application callbacks a thread raises while it may hold
// library locks, and runs them, on the same thread and in the order raised,
// once it has let go of them.
//
// The places that take locks on the way to a callback (every export of the
// C interface, the packet filter handing a packet to the modules, the
// simulated stream answering a write, a simulated controller's tick) open a
// Scope; a registry about to call an application
// callback hands the call to Run. Inside a scope the call is queued; when the
// outermost scope of the thread closes, the queue runs with no scope open,
// so a callback may call any ZORV_ function (whose own scope, or its wait,
// then takes the rest of the queue along, in order). Calls nest at most two
// deep: while a call runs inside another's, whatever its own ZORV_ calls
// raise is queued behind it and runs, in order, once it has returned.
// Outside any scope Run calls at once, unless that would nest too deep.
//
// A thread marked with a CallbackDelivery (a stream's reader and recovery,
// the simulations' tick thread, a timer's: threads that run no application
// code of their own) holds every call back: where its outermost scope
// closes, and at once outside any scope, it hands them, in order, to that
// delivery, which runs them on its own thread as above. Only what the
// delivery does not take (stopped, or refused a thread) runs on the marked
// thread itself, late rather than lost, as an unmarked thread runs its own.
//
// A stream that answers on the calling thread (the simulated stream) opens
// a StreamScope, and so does every call a callback makes to a device (around
// the call, with the device's stream's delivery): what it raises on a thread
// that is running a callback goes to the stream's delivery, as what a
// reader reads does, rather than nesting on that thread. So a call on an application's thread returns
// once its wait and the callbacks its own request raised are over, whatever
// those raise in turn: a callback that feeds itself (a packet callback
// making a waiting call to its own device, which answers with a packet)
// loops on the stream's delivery, one call at a time.
//
// Per thread; nothing is shared between threads but the calls a marked
// thread hands to its delivery. A queued call must not throw, and must look
// its callback up again when it runs (it may have been unregistered since
// it was queued, and run on another thread).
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

    // Marks a library lock as held by this thread for as long as it lives
    // (LockGuard does so for every guard; a plain mutex held across a
    // command's reply wait is marked by hand).
    class HeldLock {
    public:
        HeldLock() noexcept;
        ~HeldLock();
        HeldLock(const HeldLock&) = delete;
        HeldLock& operator=(const HeldLock&) = delete;
    };

    // Hands the calls this thread raises while it lives, in order, to
    // `delivery` (which must outlive it) when it closes, apart from what
    // the thread held back before it, which stays the thread's: what a
    // thread raises on behalf of an owner of a delivery (an application's
    // write meeting its stream's failure) runs where that owner's own
    // threads hand theirs, behind what they handed before. A scope: no
    // call runs on this thread while it lives. What a stopped delivery does
    // not take runs as Run says once it has closed. On a thread already
    // marked with `delivery`, whose calls go there anyway, it changes
    // nothing but this: inside a hand-over to it, what that one holds so
    // far goes over when this closes, not when that one does.
    class HandOver {
    public:
        explicit HandOver(CallbackDelivery& delivery) noexcept;
        ~HandOver();
        HandOver(const HandOver&) = delete;
        HandOver& operator=(const HandOver&) = delete;

    private:
        CallbackDelivery* const delivery_;
        std::optional<CallbackDelivery::Mark> mark_;
        unsigned savedDepth_ = 0;
        CallbackDelivery::Calls* savedCalls_ = nullptr;
    };

    // Opened by a stream around what it raises on the calling thread (a
    // write and the simulation's answer to it, a call a callback makes to
    // one of its devices): a Scope, except on a thread running a callback
    // (held back, or handed to a delivery), where it is a HandOver to
    // `delivery`, the stream's own, which must outlive it. What a stream
    // reads (`read`: a simulation's answer) is also handed over on a
    // thread marked with another delivery (the simulations' ticks, a
    // device's polling), as a reader's would be: a device's packets come on
    // one thread, one at a time, whichever thread made them.
    class StreamScope {
    public:
        explicit StreamScope(CallbackDelivery& delivery, bool read = false) noexcept;
        ~StreamScope() = default;
        StreamScope(const StreamScope&) = delete;
        StreamScope& operator=(const StreamScope&) = delete;

    private:
        std::optional<Scope> scope_;
        std::optional<HandOver> handOver_;
    };

    // Queues `call` while a scope is open on this thread or calls already
    // nest as deep as they may, else calls it. Without memory to queue it,
    // calls it at once.
    static void Run(std::function<void()> call);
    // The same, for a call a stream's delivery may leave out, counted and
    // told, when the callbacks before it hold more than it keeps (a
    // received packet's: see CallbackDelivery); `extraBytes`: what the
    // call points to beyond what it captures (see HeldCalls). Never left
    // out on any other thread. The call is held as it is, with nothing
    // allocated for it alone.
    template <typename Callable>
    static void RunOrLeaveOut(Callable&& call, std::size_t extraBytes) {
        Hold(std::forward<Callable>(call), extraBytes, true);
    }
    // The same, for a call held as one of a batch (see HeldBatch): joined
    // to the call held last on this thread when that is a batch with room,
    // else in a batch of its own; run at once where nothing is held back
    // (with the owner's `target` as it is).
    template <typename Target>
    static void RunOrLeaveOutInBatch(const std::shared_ptr<Target>& target, HeldBatch::Run run,
                                     const HeldBatch::Words& words, std::span<const std::byte> head,
                                     std::span<const std::byte> body) {
        HoldOrRunNow([&](CallbackDelivery::Calls& held) { HeldBatch::Add(held, target, run, words, head, body); },
                     [&] { HeldBatch::RunNow(target.get(), run, words, head, body); });
    }
    // Runs the first of `calls` as Run would (a delivery's thread running
    // what it was handed), taking it out of `calls` first.
    static void RunFront(CallbackDelivery::Calls& calls);

    // True while a scope is open on this thread or calls nest as deep as
    // they may, and always on a marked thread: a call handed to Run now
    // would be held back (or handed over).
    static bool IsHoldingBack() noexcept;

    // Runs what is held back now, as the outermost scope would, when this
    // thread holds no marked lock and calls do not nest as deep as they may:
    // a call about to wait (for a reply, say) lets its callbacks go first
    // rather than at its end. Scopes stay open. Inside a HandOver (a call a
    // callback makes) they are handed over now, unlocked; nothing on any
    // other marked thread: it hands them over where its outermost scope
    // closes.
    static void RunHeldBackIfUnlocked();

private:
    template <typename Callable>
    static void Hold(Callable&& call, std::size_t extraBytes, bool mayBeLeftOut) {
        HoldOrRunNow(
            [&](CallbackDelivery::Calls& held) { held.Push(std::forward<Callable>(call), extraBytes, mayBeLeftOut); },
            [&] { call(); });
    }
    // Holds a call back by `hold(queue)` where this thread holds calls
    // back, else (or without memory to hold it) runs it now by `runNow()`.
    template <typename HoldIn, typename RunNow>
    static void HoldOrRunNow(HoldIn&& hold, RunNow&& runNow) {
        if (CallbackDelivery::Calls* const held = QueueToHoldBackIn()) {
            try {
                hold(*held);
                HeldBack();
                return;
            } catch (const std::bad_alloc&) {
                // No room to hold it back: better late locks than a lost
                // call.
            }
        }
        {
            const RunningNow running;
            runNow();
        }
        RanNow();
    }
    // The thread's queue when a call made now is to be held back (made if
    // need be), else null: run it now.
    static CallbackDelivery::Calls* QueueToHoldBackIn();
    // After a call was queued: hands the queue over at once on a marked
    // thread outside any scope.
    static void HeldBack();
    // After a call ran at once: runs what it raised too deep to run then.
    static void RanNow();
    // Counts a call as running on this thread for as long as it lives.
    class RunningNow {
    public:
        RunningNow() noexcept;
        ~RunningNow();
        RunningNow(const RunningNow&) = delete;
        RunningNow& operator=(const RunningNow&) = delete;
    };
};

}  // namespace Corvelin::MotionControl::Threading
