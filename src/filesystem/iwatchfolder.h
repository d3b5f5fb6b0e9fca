#pragma once

#include <memory>
#include <string>

#include "filesystem/ifolderchanges.h"

namespace Corvelin::MotionControl::FileSystem {

class IWatchFolder {
public:
    virtual ~IWatchFolder() = default;

    // Begins to collect the changes of the folder `path`'s entries; the
    // caller owns what is returned, which stops the watch when dropped.
    // Null, with the system's text in `error`, when the folder cannot be
    // watched (the user's watches are used up, say): the caller then learns
    // of changes only by listing. Any thread; does not block.
    virtual std::unique_ptr<IFolderChanges> WatchFolder(const std::string& path, std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
