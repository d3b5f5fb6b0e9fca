#pragma once

#include <string>
#include <vector>

namespace Corvelin::MotionControl::FileSystem {

class IBuildDirectoryPath {
public:
    virtual ~IBuildDirectoryPath() = default;

    // Appends each component to path, with the separator before it whenever
    // path is not empty at that moment. path is not cleared first.
    virtual void BuildDirectoryPath(std::vector<std::string> components, std::string& path) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
