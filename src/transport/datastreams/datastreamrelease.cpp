#include "transport/datastreams/datastreamrelease.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "transport/datastreams/datastream.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

namespace {

// The streams the calling thread is inside, with its nesting depth in each
// and whether the stream's last owner let it go meanwhile.
struct Inside {
    DataStream* stream = nullptr;
    unsigned depth = 0;
    bool released = false;
};

constexpr std::size_t MaxInside = 16;

struct InsideList {
    std::array<Inside, MaxInside> entries{};
    std::size_t count = 0;

    Inside* Find(const DataStream* stream) {
        for (std::size_t index = 0; index < count; ++index) {
            if (entries[index].stream == stream) {
                return &entries[index];
            }
        }
        return nullptr;
    }
};

thread_local InsideList insideList;

// Streams let go on their own threads and not yet destroyed. Deliberately
// leaked (never destroyed), so a destruction still running as the process
// ends finds it.
struct Pending {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t count = 0;
};

Pending& PendingReleases() {
    static Pending* const pending = new Pending();
    return *pending;
}

void CountPending(int change) {
    Pending& pending = PendingReleases();
    {
        std::lock_guard lock(pending.mutex);
        pending.count = change > 0 ? pending.count + 1 : pending.count - 1;
    }
    pending.changed.notify_all();
}

void Destroy(DataStream* stream) {
    delete stream;
    CountPending(-1);
}

}  // namespace

DataStreamRelease::Scope::Scope(DataStream& stream) noexcept
    : stream_(&stream), marked_([&stream] {
          if (Inside* entry = insideList.Find(&stream)) {
              ++entry->depth;
              return true;
          }
          if (insideList.count == MaxInside) {
              return false;
          }
          insideList.entries[insideList.count++] = Inside{&stream, 1, false};
          return true;
      }()) {}

DataStreamRelease::Scope::~Scope() {
    if (!marked_) {
        return;
    }
    Inside* entry = insideList.Find(stream_);
    if (entry == nullptr || --entry->depth != 0) {
        return;
    }
    const bool released = entry->released;
    *entry = insideList.entries[--insideList.count];
    if (!released) {
        return;
    }
    // This thread has left the stream, but may still be one of its workers
    // on its way out: another thread destroys it and joins that worker.
    try {
        std::thread(&Destroy, stream_).detach();
    } catch (...) {
        // No thread to be had: destroyed here; the stream's own worker is
        // then detached rather than joined by its destructor.
        Destroy(stream_);
    }
}

void DataStreamRelease::operator()(DataStream* stream) const noexcept {
    if (stream == nullptr) {
        return;
    }
    if (Inside* entry = insideList.Find(stream)) {
        CountPending(+1);
        entry->released = true;
        stream->StopForRelease();
        return;
    }
    delete stream;
}

bool DataStreamRelease::WaitUntilReleased(std::chrono::milliseconds limit) {
    Pending& pending = PendingReleases();
    std::unique_lock lock(pending.mutex);
    return pending.changed.wait_for(lock, limit, [&pending] { return pending.count == 0; });
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
