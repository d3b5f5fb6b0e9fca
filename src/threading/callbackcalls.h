#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

namespace Corvelin::MotionControl::Threading {

// Keeps the promise of every registry of application callbacks (logging,
// device list, notifications, packets) that calls them without holding its
// own lock: once an unregistration has returned, no further call of that
// callback comes.
//
// A caller marks the call under way before it looks the callback up again
// (Call), and the unregistration, after removing the entry, waits until no
// other thread has such a call under way (WaitUntilNotCalled). So a call
// either finds the entry gone or is waited for. Ending every registration at
// once (a device's close) waits for every call under way in the same way
// (WaitUntilNoneCalled).
//
// A wait does not wait for a call that cannot end before it: one further up
// the waiting thread's own stack (a callback removing itself), nor one on a
// thread that is itself in such a wait, of any registry, for a call on the
// waiting thread, directly or through a chain of such waits on other threads
// (callbacks closing or unregistering on each other's devices: a ring). The
// waits of every registry are therefore known process-wide, under one lock.
//
// Any thread. Call never blocks beyond that short lock; the waits block
// while another thread runs a callback. Calls and waits are linked through
// their own scopes: nothing is allocated but the process-wide record, once,
// and it is never destroyed. An instance must outlive its calls and waits.
class CallbackCalls {
public:
    using Key = std::uintptr_t;

    CallbackCalls() = default;
    CallbackCalls(const CallbackCalls&) = delete;
    CallbackCalls& operator=(const CallbackCalls&) = delete;

    // Marks `key` as being called on this thread for the scope's life.
    class Call {
    public:
        Call(CallbackCalls& calls, Key key);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        friend class CallbackCalls;

        CallbackCalls& calls_;
        const Key key_;
        const std::thread::id thread_;
        // The instance's calls under way, linked through the scopes
        // themselves.
        Call* previous_ = nullptr;
        Call* next_ = nullptr;
    };

    // Returns once no thread but this one has a call of `key` under way that
    // is not waiting, directly or through other waits, for this thread.
    void WaitUntilNotCalled(Key key);
    // The same for at most `limit`: false when such a call is still under
    // way then.
    bool WaitUntilNotCalledFor(Key key, std::chrono::milliseconds limit);
    // The same for calls of any key.
    void WaitUntilNoneCalled();

    // A key for any callback pointer.
    template <typename Callback>
    static Key KeyOf(Callback callback) {
        return reinterpret_cast<Key>(callback);
    }

private:
    struct Waiter;
    class Waits;

    bool Wait(bool anyKey, Key key, std::optional<std::chrono::steady_clock::time_point> deadline);

    // The calls under way, newest first; guarded by the process-wide lock.
    Call* underWay_ = nullptr;
};

}  // namespace Corvelin::MotionControl::Threading
