#pragma once

#include <string>

#include "filesystem/filesystemtypes.h"

namespace Corvelin::MotionControl::FileSystem {

class IRemoveUnlockedFile {
public:
    virtual ~IRemoveUnlockedFile() = default;

    // Removes the regular file at `path` unless a stream of this library,
    // in this process or another, holds it locked (ILockOpenFile): the file
    // is locked exclusively first, without waiting, and removed only while
    // the name still names the file locked, so a writer that holds it
    // never appends into a removed file. Success, also when nothing has the
    // name; InUse when it is held (nothing changed); SystemError with the
    // system's text otherwise, a symbolic link or anything but a regular
    // file included (never followed, never removed), and a file another
    // user owns (its owner is not the process's effective user). Any
    // thread; does not wait on another process.
    virtual FileSystemStatus RemoveUnlockedFile(const std::string& path, std::string& error) const = 0;

    // As RemoveUnlockedFile, but removes the file only while, held alone,
    // it is still `expected` (the same file, unchanged since that was
    // seen): Changed, with the state it has now in `found`, when it is
    // another file or was written since (nothing changed). `found` is set
    // only for Changed.
    virtual FileSystemStatus RemoveUnlockedFileAsSeen(const std::string& path, const FileState& expected,
                                                      FileState& found, std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
