#pragma once

#include <set>
#include <string>

namespace Corvelin::MotionControl::FileSystem {

class IGetItemsInDirectoryPath {
public:
    virtual ~IGetItemsInDirectoryPath() = default;

    // Adds the name (without the folder) of every entry of the folder: files,
    // folders and links alike. A folder that cannot be listed adds nothing.
    virtual void GetItemsInDirectoryPath(const std::string& path, std::set<std::string>& items) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
