#pragma once

#include <string>

#include "filesystem/filesystemtypes.h"

namespace Corvelin::MotionControl::FileSystem {

class IRemovePath {
public:
    virtual ~IRemovePath() = default;

    // Removes a file, a link or an empty folder. Success also when there was
    // nothing to remove; SystemError otherwise (a folder that is not empty).
    virtual FileSystemStatus RemovePath(const std::string& path, std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
