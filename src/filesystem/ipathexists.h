#pragma once

#include <string>

#include "filesystem/filesystemtypes.h"

namespace Corvelin::MotionControl::FileSystem {

class IPathExists {
public:
    virtual ~IPathExists() = default;

    // Success and whether the path exists (a missing path is no error);
    // SystemError, exists unchanged, when the question itself fails.
    virtual FileSystemStatus PathExists(const std::string& path, bool& exists, std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
