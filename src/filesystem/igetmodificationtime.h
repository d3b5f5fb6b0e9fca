#pragma once

#include <cstdint>
#include <string>

#include "filesystem/filesystemtypes.h"

namespace Corvelin::MotionControl::FileSystem {

// When a file or folder last changed: lets the file logger order files by
// their last write.
class IGetModificationTime {
public:
    virtual ~IGetModificationTime() = default;

    // Success with the time the entry's data (a folder's: its names) last
    // changed, in nanoseconds since 1970 UTC, as the file system keeps it
    // (often to a clock tick of a few milliseconds); a symbolic link is not
    // followed. SystemError, time unchanged, with the system's text when
    // the entry cannot be looked at. Any thread; blocks only as long as the
    // file system takes.
    virtual FileSystemStatus GetModificationTime(const std::string& path, std::int64_t& nanoseconds,
                                                 std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
