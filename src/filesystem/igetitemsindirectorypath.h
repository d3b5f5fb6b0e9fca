#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace Corvelin::MotionControl::FileSystem {

// The names in a folder, of one kind: lets the file logger find its own log
// files in a folder that may hold many thousands of other entries without
// keeping (or looking at) the others.
class IGetItemsInDirectoryPath {
public:
    // Whether a listing keeps an entry of this name (without the folder).
    using KeepName = bool (*)(std::string_view name);

    virtual ~IGetItemsInDirectoryPath() = default;

    // Adds the name (without the folder) of every entry of the folder that
    // `keep` (not null) accepts, files, folders and links alike, and
    // returns how many entries it passed over. A folder that cannot be
    // listed adds nothing; one that stops being listable midway gives what
    // was found so far. Any thread; blocks only as long as the file system
    // takes.
    virtual std::uint64_t GetItemsInDirectoryPath(const std::string& path, KeepName keep,
                                                  std::set<std::string>& items) const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
