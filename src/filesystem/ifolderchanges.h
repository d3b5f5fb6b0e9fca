#pragma once

#include <functional>
#include <string_view>

namespace Corvelin::MotionControl::FileSystem {

// The changes of one folder's entries since they were last taken, as the
// system reports them while they happen: lets the file logger keep the
// folder's log files known without listing the folder, however many other
// entries it holds.
//
// Called by the one thread that owns the object (the logging thread);
// never blocks (a look at the folder's path aside).
class IFolderChanges {
public:
    // What happened to an entry: it came (made, or renamed to the name),
    // went (removed, or renamed away), or was touched (its times, mode or
    // owner set). A file written is none of these (another look at it finds
    // what was written).
    enum class Change { Came, Went, Touched };
    // Told one change: the entry's name (without the folder; valid only
    // during the call) and what happened to it. Must not call back into
    // the object that tells it.
    using ChangeSink = std::function<void(std::string_view name, Change change)>;

    virtual ~IFolderChanges() = default;

    // Tells `sink` each change since the last call (or since the watch
    // began), in the order they happened, and forgets them.
    // False when changes may have been missed (more than the system holds
    // came at once, the folder itself was moved or removed, its path now
    // leads to another folder, a link re-pointed, or the process is a fork
    // of the one that began the watch): what was told is then not the whole
    // story, the folder must be listed anew, and the watch begun anew before
    // that listing. Looks once at the folder's path (a stat).
    virtual bool TakeChanges(const ChangeSink& sink) = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
