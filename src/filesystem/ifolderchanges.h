#pragma once

#include <set>
#include <string>

namespace Corvelin::MotionControl::FileSystem {

// The changes of one folder's entries since they were last taken, as the
// system reports them while they happen: lets the file logger keep the
// folder's log files known without listing the folder, however many other
// entries it holds.
//
// Called by the one thread that owns the object (the logging thread);
// never blocks.
class IFolderChanges {
public:
    virtual ~IFolderChanges() = default;

    // Adds the name (without the folder) of every entry that came, went, or
    // had its times, mode or owner set since the last call (or since the
    // watch began), and forgets them. A file written is not named (another
    // look at it finds what was written).
    // False when changes may have been missed (more than the system holds
    // came at once, the folder itself was moved or removed, or the process
    // is a fork of the one that began the watch): the folder must be listed
    // anew, and the watch begun anew before that listing.
    virtual bool TakeChangedNames(std::set<std::string>& names) = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
