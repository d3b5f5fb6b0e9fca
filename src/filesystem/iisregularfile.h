#pragma once

#include <string>

#include "filesystem/filesystemtypes.h"

namespace Corvelin::MotionControl::FileSystem {

class IIsRegularFile {
public:
    virtual ~IIsRegularFile() = default;

    // Success and whether the path names a regular file itself: a symbolic
    // link is not followed, so a link (to a file or not), a folder or any
    // other kind gives false, as does a missing path. SystemError, regular
    // unchanged, when the question itself fails.
    virtual FileSystemStatus IsRegularFile(const std::string& path, bool& regular, std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
