#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Corvelin::MotionControl::Threading {

// Keeps the promise of every registry of application callbacks (logging,
// device list, notifications, packets) that calls them without holding its
// own lock: once an unregistration has returned, no further call of that
// callback comes.
//
// A caller marks the call under way before it looks the callback up again
// (Call), and the unregistration, after removing the entry, waits until no
// other thread has such a call under way (WaitUntilNotCalled). So a call
// either finds the entry gone or is waited for. A call further up the
// unregistering thread's own stack (a callback removing itself) is not
// waited for. Ending every registration at once (a device's close) waits
// for every call under way in the same way (WaitUntilNoneCalled).
//
// Any thread. Call never blocks beyond a short lock; the waits block while
// another thread runs a callback.
class CallbackCalls {
public:
    using Key = std::uintptr_t;

    // Marks `key` as being called on this thread for the scope's life.
    class Call {
    public:
        Call(CallbackCalls& calls, Key key);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        CallbackCalls& calls_;
        const Key key_;
    };

    // Returns once no thread but this one has a call of `key` under way.
    void WaitUntilNotCalled(Key key);
    // Returns once no thread but this one has a call of any key under way.
    void WaitUntilNoneCalled();

    // A key for any callback pointer.
    template <typename Callback>
    static Key KeyOf(Callback callback) {
        return reinterpret_cast<Key>(callback);
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    std::vector<std::pair<Key, std::thread::id>> running_;
};

}  // namespace Corvelin::MotionControl::Threading
