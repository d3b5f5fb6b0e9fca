#include "transport/datastreams/datastreamrelease.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

#include "threading/handedoffwork.h"
#include "transport/datastreams/datastream.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

namespace {

// A stream's release state (DataStream::releaseState_): the threads inside
// it in the low bits, and this bit once its owners are gone.
constexpr std::uint32_t LetGo = 0x8000'0000u;

// Streams let go while a thread was inside them, and the threads that
// destroy them. Deliberately leaked (never destroyed), so a destruction
// still running as the process ends finds it.
struct Releases {
    std::mutex mutex;
    std::condition_variable changed;
    // Let go and not yet destroyed.
    std::size_t pending = 0;
    // Where each of those runs its callbacks (Threading::CallbackDelivery::
    // Place), as far as there was memory to note it: a wait made from one
    // of those callbacks does not wait for its own stream.
    std::vector<std::pair<std::uintptr_t, const void*>> places;

    // Under the lock: the pending streams are all held where `here` runs.
    bool AllPendingHeldAt(const void* here) const {
        return pending == static_cast<std::size_t>(std::count_if(
                              places.begin(), places.end(), [here](const auto& entry) { return entry.second == here; }));
    }
    // Threads destroying a stream, and those done with it, not yet joined.
    std::list<std::thread> destroying;
    std::list<std::thread> ended;
};

void JoinEndedBeforeFork() noexcept;

Releases& TheReleases() {
    static Releases* const releases = [] {
        auto* made = new Releases();
        // A child of fork() gets none of these threads, only their records:
        // the finished ones are joined first, so the child never sees a
        // finished thread that nobody can join. Without the handler (it
        // fails only for want of memory) they are joined as before.
        [[maybe_unused]] const int registered = pthread_atfork(&JoinEndedBeforeFork, nullptr, nullptr);
        Threading::HandedOffWork::Register(&DataStreamRelease::WaitUntilReleased);
        return made;
    }();
    return *releases;
}

// Joins the ended threads; the caller holds the lock. Under it, so that
// whoever next finds the list empty knows each of them has been joined,
// whichever thread joined it. A thread in the list has recorded its end
// and takes the lock no more: the join cannot wait for the caller.
void JoinEnded(Releases& releases) noexcept {
    for (std::thread& thread : releases.ended) {
        try {
            thread.join();
        } catch (...) {
            thread.detach();
        }
    }
    releases.ended.clear();
}

void JoinEndedBeforeFork() noexcept {
    Releases& releases = TheReleases();
    std::lock_guard lock(releases.mutex);
    JoinEnded(releases);
}

void CountPending(const DataStream* stream, const void* place) {
    Releases& releases = TheReleases();
    std::lock_guard lock(releases.mutex);
    ++releases.pending;
    try {
        releases.places.emplace_back(reinterpret_cast<std::uintptr_t>(stream), place);
    } catch (...) {
        // Waited for as any other.
    }
}

// The end of a pending stream's destruction (the stream's address is only
// compared); `self` is the destroying thread's entry, or none when the
// stream was destroyed by a thread of its own.
void Destroyed(std::uintptr_t stream, const std::list<std::thread>::iterator* self) {
    Releases& releases = TheReleases();
    {
        std::lock_guard lock(releases.mutex);
        if (self != nullptr) {
            releases.ended.splice(releases.ended.end(), releases.destroying, *self);
        }
        --releases.pending;
        const auto entry = std::find_if(releases.places.begin(), releases.places.end(),
                                        [stream](const auto& known) { return known.first == stream; });
        if (entry != releases.places.end()) {
            releases.places.erase(entry);
        }
    }
    releases.changed.notify_all();
}

void DestroyOnThisThread(DataStream* stream) {
    const auto address = reinterpret_cast<std::uintptr_t>(stream);
    delete stream;
    Destroyed(address, nullptr);
}

void DestroyOnOwnThread(DataStream* stream, std::list<std::thread>::iterator self) {
    const auto address = reinterpret_cast<std::uintptr_t>(stream);
    delete stream;
    Destroyed(address, &self);
}

// Called by the last thread to leave a stream let go: usually one of the
// stream's own workers, which the destruction joins.
void DestroyOnThreadOfItsOwn(DataStream* stream) {
    Releases& releases = TheReleases();
    bool started = false;
    {
        // The new thread records its end under this lock, so its entry is
        // filled in before it can be moved.
        std::lock_guard lock(releases.mutex);
        JoinEnded(releases);
        try {
            releases.destroying.emplace_back();
            const auto self = std::prev(releases.destroying.end());
            try {
                *self = std::thread(&DestroyOnOwnThread, stream, self);
                started = true;
            } catch (...) {
                releases.destroying.erase(self);
            }
        } catch (...) {
            // No memory for the entry: below.
        }
    }
    if (!started) {
        // No thread to be had: destroyed here; the stream's worker on this
        // thread is then detached rather than joined by its destructor.
        DestroyOnThisThread(stream);
    }
}

}  // namespace

void DataStreamRelease::Leave(DataStream& stream) {
    if (stream.releaseState_.fetch_sub(1, std::memory_order_acq_rel) == (LetGo | 1u)) {
        DestroyOnThreadOfItsOwn(&stream);
    }
}

DataStreamRelease::Scope::Scope(DataStream& stream) noexcept : stream_(stream) {
    stream.releaseState_.fetch_add(1, std::memory_order_acq_rel);
}

DataStreamRelease::Scope::~Scope() { Leave(stream_); }

namespace {

// A hold on a stream already counted inside; on a failed allocation the
// shared_ptr calls its deleter, which leaves.
std::shared_ptr<void> HoldCounted(DataStream& stream, void (*leave)(void*)) noexcept {
    try {
        return std::shared_ptr<void>(&stream, leave);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<void> DataStreamRelease::Hold(DataStream& stream) noexcept {
    stream.releaseState_.fetch_add(1, std::memory_order_acq_rel);
    return HoldCounted(stream, [](void* held) { Leave(*static_cast<DataStream*>(held)); });
}

std::shared_ptr<void> DataStreamRelease::HoldUnlessLetGo(DataStream& stream) noexcept {
    std::atomic<std::uint32_t>& state = stream.releaseState_;
    std::uint32_t current = state.load(std::memory_order_acquire);
    do {
        if ((current & LetGo) != 0) {
            return nullptr;
        }
    } while (!state.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel, std::memory_order_acquire));
    return HoldCounted(stream, [](void* held) { Leave(*static_cast<DataStream*>(held)); });
}

void DataStreamRelease::operator()(DataStream* stream) const noexcept {
    if (stream == nullptr) {
        return;
    }
    std::atomic<std::uint32_t>& state = stream->releaseState_;
    // Let go, and held by this thread until the stream has stopped.
    if ((state.fetch_add(LetGo + 1u, std::memory_order_acq_rel) & ~LetGo) == 0) {
        delete stream;
        return;
    }
    CountPending(stream, stream->callbacks_.Place());
    stream->StopForRelease();
    if (state.fetch_sub(1, std::memory_order_acq_rel) == (LetGo | 1u)) {
        // Every other thread left meanwhile, and this one is not inside.
        DestroyOnThisThread(stream);
    }
}

bool DataStreamRelease::WaitUntilReleased() noexcept {
    Releases& releases = TheReleases();
    std::unique_lock lock(releases.mutex);
    // Not for a stream whose callback this thread runs (a callback ending
    // the process): it is destroyed once that callback returns.
    const void* const here = Threading::CallbackDelivery::WhereCallbacksRun();
    const bool released = !releases.AllPendingHeldAt(here) || !releases.ended.empty();
    releases.changed.wait(lock, [&releases, here] { return releases.AllPendingHeldAt(here); });
    JoinEnded(releases);
    return released;
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
