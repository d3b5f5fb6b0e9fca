#pragma once

#include <string>

#include "filesystem/filesystemtypes.h"

namespace Corvelin::MotionControl::FileSystem {

class IGetSpecialDirectoryPath {
public:
    virtual ~IGetSpecialDirectoryPath() = default;

    // UserDocuments: Success with path set to HOME, or, when HOME is unset or
    // empty, to the home folder of the process's user in the password
    // database; DirectoryUndetermined when neither gives one (the path is
    // never empty on success); EnvironmentNotAvailable without an
    // environment. Any other kind: DirectoryNotSupported. path is changed
    // only on success. May block briefly on the password database (a
    // network directory service, where one is configured).
    virtual FileSystemStatus GetSpecialDirectoryPath(SpecialDirectory directory, std::string& path,
                                                     std::string& error) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
