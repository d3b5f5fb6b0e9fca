#pragma once

#include <string>

namespace Corvelin::MotionControl::FileSystem {

class ICreateDirectoryPath {
public:
    virtual ~ICreateDirectoryPath() = default;

    // Creates the folder and every missing parent. Failures are not reported:
    // a caller finds out when it uses the folder.
    virtual void CreateDirectoryPath(const std::string& path) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
