#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "filesystem/ifolderchanges.h"

namespace Corvelin::MotionControl::FileSystem {

// A folder's entry changes as the kernel reports them (inotify), read
// without waiting whenever they are taken. The kernel queues a change
// before the call that made it returns, so once a peer's rename or removal
// has returned, the next TakeChanges here tells it.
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
    explicit FolderChanges(int descriptor);

    const int descriptor_;
    // The forks the process had come through when the watch began: a
    // forked child shares the descriptor, so what it read would be missed
    // by the parent and the other way round; a child is told to list (and
    // watch) anew.
    const std::uint64_t forks_;
    // A change was missed: every later call says so.
    bool lost_ = false;
};

}  // namespace Corvelin::MotionControl::FileSystem
