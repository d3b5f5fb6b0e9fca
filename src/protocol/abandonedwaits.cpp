/*
 * Keeps one registry, guarded by a single mutex, of the live watches and of a mark per module,
 * both keyed by the module's address. A mark changes, and the watches it concerns stop, under one
 * hold of the lock. A new watch reads the mark and registers itself under that lock too, so an
 * abandonment or a stop either finds the watch in the registry or is found by it in the mark. The
 * times in a mark outlast Resume, which is how a late watch learns that its reply was lost.
 */
#include "protocol/abandonedwaits.h"

#include <map>
#include <mutex>

namespace Corvelin::MotionControl::Protocol::Qel {

namespace {

using Clock = std::chrono::steady_clock;

struct Registry {
    std::mutex mutex;
    // Several commands can wait on one module at once, hence the multimap. The pointers are not
    // owned: each watch takes itself out in its destructor.
    std::multimap<const void*, AbandonedWaits::Watch*> watches;
    struct Mark {
        const void* holder = nullptr;
        bool abandoned = false;
        bool closed = false;
        Clock::time_point lastAbandoned;
        // Channel ident to the time its last stop was reported.
        std::map<std::byte, Clock::time_point> lastStopped;
    };
    std::map<const void*, Mark> marks;
};

// Deliberately never destroyed: a command may wait on a thread that outlives
// static destruction.
Registry& GetRegistry() {
    static auto* const registry = new Registry();
    return *registry;
}

// Under the registry's lock: `owner`'s mark, now held by `holder`, changed
// by `change`.
template <typename Change>
void ChangeMark(const void* owner, const void* holder, Change&& change) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto& mark = registry.marks[owner];
    // The latest caller becomes the holder, so a Forget by an earlier holder leaves this mark in
    // place.
    mark.holder = holder;
    change(mark);
}

}  // namespace

void AbandonedWaits::Abandon(const void* owner, const void* holder) {
    ChangeMark(owner, holder, [owner](auto& mark) {
        mark.abandoned = true;
        // The lock is already held here and std::mutex is not recursive, so StopWatches must not
        // take it again.
        StopWatches(owner);
    });
}

void AbandonedWaits::Resume(const void* owner, const void* holder) {
    ChangeMark(owner, holder, [](auto& mark) { mark.abandoned = false; });
}

void AbandonedWaits::Close(const void* owner, const void* holder) {
    ChangeMark(owner, holder, [owner](auto& mark) {
        mark.closed = true;
        StopWatches(owner);
    });
}

void AbandonedWaits::Reopen(const void* owner, const void* holder) {
    ChangeMark(owner, holder, [](auto& mark) { mark.closed = false; });
}

void AbandonedWaits::StopWatches(const void* owner) {
    auto& registry = GetRegistry();
    registry.marks[owner].lastAbandoned = Clock::now();
    const auto [first, last] = registry.watches.equal_range(owner);
    for (auto watch = first; watch != last; ++watch) {
        watch->second->End(Ending::Abandoned);
    }
}

void AbandonedWaits::Forget(const void* holder) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // Marks are keyed by address, so dropping them keeps a later module at the same address from
    // inheriting them. Live watches stay registered.
    std::erase_if(registry.marks, [holder](const auto& entry) { return entry.second.holder == holder; });
}

void AbandonedWaits::MoveStopped(const void* owner, std::byte channel) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    registry.marks[owner].lastStopped[channel] = Clock::now();
    const auto [first, last] = registry.watches.equal_range(owner);
    for (auto watch = first; watch != last; ++watch) {
        if (watch->second->moveChannel_ == channel) {
            watch->second->End(Ending::MoveStopped);
        }
    }
}

AbandonedWaits::Watch::Watch(const void* owner, Clock::time_point since, std::optional<std::byte> moveChannel)
    : owner_(owner), moveChannel_(moveChannel) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    if (const auto found = registry.marks.find(owner); found != registry.marks.end()) {
        const auto& mark = found->second;
        // With a request sent at 10 s, an abandonment at 12 s and a resume at 13 s, a watch made
        // at 14 s ends at once, since 12 >= 10.
        if (mark.abandoned || mark.closed || mark.lastAbandoned >= since) {
            End(Ending::Abandoned);
        } else if (moveChannel) {
            const auto stopped = mark.lastStopped.find(*moveChannel);
            if (stopped != mark.lastStopped.end() && stopped->second >= since) {
                End(Ending::MoveStopped);
            }
        }
    }
    registry.watches.emplace(owner, this);
}

AbandonedWaits::Watch::~Watch() {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    const auto [first, last] = registry.watches.equal_range(owner_);
    for (auto watch = first; watch != last; ++watch) {
        if (watch->second == this) {
            registry.watches.erase(watch);
            break;
        }
    }
}

void AbandonedWaits::Watch::End(Ending ending) {
    Ending none = Ending::None;
    // The first reason holds: a wait abandoned and then stopped was abandoned.
    if (ending_.compare_exchange_strong(none, ending)) {
        // The reason is stored before the stop is requested, so a waiter woken by the token can
        // read it. Stop callbacks run on this thread with the registry locked, so they must not
        // create or destroy a watch.
        source_.request_stop();
    }
}

}  // namespace Corvelin::MotionControl::Protocol::Qel
