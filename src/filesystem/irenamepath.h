#pragma once

#include <string>

#include "filesystem/filesystemtypes.h"

namespace Corvelin::MotionControl::FileSystem {

class IRenamePath {
public:
    virtual ~IRenamePath() = default;

    // Renames or moves; a file at newPath is replaced.
    virtual FileSystemStatus RenamePath(const std::string& oldPath, const std::string& newPath,
                                        std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
