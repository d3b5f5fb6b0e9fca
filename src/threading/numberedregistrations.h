#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "threading/callbackcalls.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Threading {

// An application's callbacks of one kind on one device (its packet
// callbacks, say), each numbered in the order registered, so that a call
// held back for later (see DeferredCallbacks) needs to keep only one number
// to reach the callbacks registered when it was raised: Latest() then, and
// CallEach with it later. Registered again (replaced, never removed), a
// callback keeps its number, so that what was held back for it still
// reaches it, with the new handler; removed and then added, it takes a new
// one and receives nothing raised before.
//
// Keyed by the callback's address; Handler is the registration's own
// object, shared with a call under way. Add, Remove, Clear, Empty, Size and Latest
// under the owner's lock; CallEach takes that lock itself, never across a
// callback's call. Add may throw std::bad_alloc.
template <typename Key, typename Handler>
class NumberedRegistrations {
public:
    void Add(Key key, std::shared_ptr<const Handler> handler) {
        if (const auto found = entries_.find(key); found != entries_.end()) {
            found->second.handler = std::move(handler);
            return;
        }
        entries_.emplace(key, Entry{std::move(handler), latest_ + 1});
        ++latest_;
    }
    bool Remove(Key key) { return entries_.erase(key) != 0; }
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    std::uint64_t Latest() const { return latest_; }

    // Calls notify(handler) for each callback registered by `latest` and
    // still registered, in the order of their keys, each looked up again,
    // under `mutex`, just before its call and marked under way in `calls`
    // under the same lock (so an unregistration either removes it first or
    // waits for it). One lock a callback, which also finds whether any
    // follows: a status held for one callback takes the lock once.
    template <typename Mutex, typename Notify>
    void CallEach(Mutex& mutex, CallbackCalls& calls, std::uint64_t latest, Notify&& notify) const {
        std::optional<Key> after;
        for (bool more = true; more;) {
            std::optional<CallbackCalls::Call> call;
            std::shared_ptr<const Handler> handler;
            {
                LockGuard lock(mutex);
                const auto next = FirstBy(after ? entries_.upper_bound(*after) : entries_.begin(), latest);
                if (next == entries_.end()) {
                    return;
                }
                after = next->first;
                call.emplace(calls, CallbackCalls::KeyOf(next->first));
                handler = next->second.handler;
                // None after it now means none later: a callback registered
                // from here on takes a number above `latest`.
                more = FirstBy(std::next(next), latest) != entries_.end();
            }
            notify(*handler);
        }
    }

private:
    struct Entry {
        std::shared_ptr<const Handler> handler;
        std::uint64_t number;
    };
    using Entries = std::map<Key, Entry>;

    // The first entry from `from` registered by `latest`.
    typename Entries::const_iterator FirstBy(typename Entries::const_iterator from, std::uint64_t latest) const {
        while (from != entries_.end() && from->second.number > latest) {
            ++from;
        }
        return from;
    }

    Entries entries_;
    std::uint64_t latest_ = 0;
};

}  // namespace Corvelin::MotionControl::Threading
