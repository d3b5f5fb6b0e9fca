#include "filesystem/folderchanges.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace Corvelin::MotionControl::FileSystem {

namespace {

// The forks the process came through, counted in each child as it starts:
// a watch that sees the count moved since it began is a fork's copy.
// Asked at every taking of changes, where a getpid would be a system call.
std::atomic<std::uint64_t> forksPassed{0};

void CountFork() { forksPassed.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

std::unique_ptr<FolderChanges> FolderChanges::Watch(const std::string& folder, std::string& error) {
    static const int forksCounted = ::pthread_atfork(nullptr, nullptr, &CountFork);
    if (forksCounted != 0) {
        // Without the count, a fork's child would read away its parent's
        // changes.
        error = std::strerror(forksCounted);
        return nullptr;
    }
    // The folder the path leads to, taken before the watch: should the path
    // be pointed elsewhere before the watch takes hold, the first taking
    // finds it moved and the folder is listed and watched anew (a listing
    // more, never a change missed).
    struct stat watched{};
    if (::stat(folder.c_str(), &watched) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    const int descriptor = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    // Entries coming and going (renames too), files touched (times set, as a
    // copy by hand keeps them), and the folder itself going away. Not each
    // write: every process writes the day file at every write of its lines.
    constexpr std::uint32_t changes =
        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (::inotify_add_watch(descriptor, folder.c_str(), changes) < 0) {
        error = std::strerror(errno);
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<FolderChanges>(new FolderChanges(descriptor, folder, watched.st_dev, watched.st_ino));
}

FolderChanges::FolderChanges(int descriptor, std::string folder, std::uint64_t device, std::uint64_t inode)
    : descriptor_(descriptor),
      folder_(std::move(folder)),
      device_(device),
      inode_(inode),
      forks_(forksPassed.load(std::memory_order_relaxed)) {}

FolderChanges::~FolderChanges() { ::close(descriptor_); }

bool FolderChanges::StillWatchedAtPath() const {
    struct stat now{};
    return ::stat(folder_.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_;
}

bool FolderChanges::TakeChanges(const ChangeSink& sink) {
    if (lost_ || forksPassed.load(std::memory_order_relaxed) != forks_ || !StillWatchedAtPath()) {
        lost_ = true;
        return false;
    }
    // Not cleared: a read fills what it returns.
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    for (;;) {
        const ssize_t length = ::read(descriptor_, buffer.data(), buffer.size());
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length <= 0) {
            // Nothing more queued (EAGAIN), or the watch no longer reads.
            lost_ = length < 0 && errno != EAGAIN;
            return !lost_;
        }
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0) {
                lost_ = true;
            } else if (event->len > 0) {
                const Change change = (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0   ? Change::Came
                                      : (event->mask & (IN_DELETE | IN_MOVED_FROM)) != 0 ? Change::Went
                                                                                         : Change::Touched;
                // The name is padded with NULs to its length.
                sink(std::string_view(event->name), change);
            }
        }
        if (lost_) {
            return false;
        }
        // A read that left room for another event took all there was.
        if (static_cast<std::size_t>(length) + sizeof(inotify_event) + NAME_MAX + 1 <= buffer.size()) {
            return true;
        }
    }
}

}  // namespace Corvelin::MotionControl::FileSystem
