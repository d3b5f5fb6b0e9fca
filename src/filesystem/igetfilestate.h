#pragma once

#include <string>

#include "filesystem/filesystemtypes.h"

namespace Corvelin::MotionControl::FileSystem {

// What a regular file is now, in one look: lets the file logger list a
// folder's files and later remove one only while it is still the file
// listed.
class IGetFileState {
public:
    virtual ~IGetFileState() = default;

    // Success with the state of the regular file at `path` (a symbolic link
    // is not followed). SystemError, state unchanged, with the system's text
    // when the entry cannot be looked at, or with "not a regular file" when
    // it is anything else. Any thread; blocks only as long as the file
    // system takes.
    virtual FileSystemStatus GetFileState(const std::string& path, FileState& state, std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
