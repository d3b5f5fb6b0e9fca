#pragma once

#include <cstdint>
#include <string>

#include "filesystem/filesystemtypes.h"

namespace Corvelin::MotionControl::FileSystem {

class IGetFileSize {
public:
    virtual ~IGetFileSize() = default;

    // Success with the size in bytes; on failure SystemError, the system's
    // message in error and size set to all ones.
    virtual FileSystemStatus GetFileSize(const std::string& path, std::uint64_t& size, std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
