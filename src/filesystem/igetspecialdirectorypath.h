#pragma once

#include <string>

#include "filesystem/filesystemtypes.h"

namespace Corvelin::MotionControl::FileSystem {

class IGetSpecialDirectoryPath {
public:
    virtual ~IGetSpecialDirectoryPath() = default;

    // UserDocuments: Success with path set to HOME (empty when HOME is not
    // set), or EnvironmentNotAvailable. Any other kind: DirectoryNotSupported.
    // path is changed only on success.
    virtual FileSystemStatus GetSpecialDirectoryPath(SpecialDirectory directory, std::string& path,
                                                     std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
