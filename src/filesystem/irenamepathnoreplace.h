#pragma once

#include <string>

#include "filesystem/filesystemtypes.h"

namespace Corvelin::MotionControl::FileSystem {

class IRenamePathNoReplace {
public:
    virtual ~IRenamePathNoReplace() = default;

    // Gives the entry at oldPath the name newPath only while newPath is
    // free, so that processes sharing a folder never replace each other's
    // files: an entry already at newPath, of any kind (a dangling symbolic
    // link too, which is not followed), gives AlreadyExists and nothing
    // changes. One atomic rename where the file system has a rename that
    // refuses to replace; on one without it, the entry is linked under
    // newPath and oldPath is then removed, but only while it still names
    // the entry linked and the entry has no third name (another process
    // renaming it at the same time): else the new link is removed again and
    // the rename fails. Success; AlreadyExists; SystemError with the
    // system's text (oldPath missing, no permission, a file system with
    // neither way) or the words for a rename given up to another.
    // Any thread; blocks only as long as the file system takes.
    virtual FileSystemStatus RenamePathNoReplace(const std::string& oldPath, const std::string& newPath,
                                                 std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
