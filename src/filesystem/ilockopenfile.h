#pragma once

namespace Corvelin::MotionControl::File {

// How a stream holds its open file against the other processes of this
// library that share the folder.
enum class FileLockMode {
    // Several may hold it at once: taken while lines are appended.
    Shared,
    // Held alone: taken while the file is renamed (archived) or removed.
    Exclusive,
};

class ILockOpenFile {
public:
    virtual ~ILockOpenFile() = default;

    // Holds the open file in `mode` until Unlock or Close; the lock is the
    // file's own (an advisory flock), so it follows the file through
    // renames and binds only processes that take it too. A peer holds it
    // exclusively only for one rename or removal, so waiting is short: the
    // call tries again for at most two seconds and then gives up. True
    // when held; false when the stream is closed or a peer kept it beyond
    // the patience (a peer stopped while holding it). Called by the
    // stream's one user; blocks at most the patience.
    virtual bool Lock(FileLockMode mode) = 0;
    // Lets the file go again; nothing when it is not held.
    virtual void Unlock() = 0;
};

}  // namespace Corvelin::MotionControl::File
