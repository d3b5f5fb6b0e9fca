#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "filesystem/ifolderchanges.h"

namespace Corvelin::MotionControl::FileSystem {

// A folder's entry changes as the kernel reports them (inotify), read
// without waiting whenever they are taken. The kernel queues a change
// before the call that made it returns, so once a peer's rename or removal
// has returned, the next TakeChanges here tells it. The watch holds the
// folder its path led to when it began; each taking looks once (a stat)
// whether the path still leads there, as a link re-pointed to another
// folder reports nothing to the watch.
//
// Owned and called by one thread (see IFolderChanges); holds one
// descriptor, closed when dropped, and not handed to programs the process
// starts.
class FolderChanges final : public IFolderChanges {
public:
    // Null, with the system's text in `error`, when the folder cannot be
    // watched.
    static std::unique_ptr<FolderChanges> Watch(const std::string& folder, std::string& error);
    ~FolderChanges() override;

    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    bool TakeChanges(const ChangeSink& sink) override;

private:
    FolderChanges(int descriptor, std::string folder, std::uint64_t device, std::uint64_t inode);

    // Whether the folder's path still leads to the folder watched.
    bool StillWatchedAtPath() const;

    const int descriptor_;
    const std::string folder_;
    const std::uint64_t device_;
    const std::uint64_t inode_;
    // The forks the process had come through when the watch began: a
    // forked child shares the descriptor, so what it read would be missed
    // by the parent and the other way round; a child is told to list (and
    // watch) anew.
    const std::uint64_t forks_;
    // A change was missed: every later call says so.
    bool lost_ = false;
};

}  // namespace Corvelin::MotionControl::FileSystem
