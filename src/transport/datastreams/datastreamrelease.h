#pragma once

#include <chrono>

namespace Corvelin::MotionControl::Transport::DataStreams {

class DataStream;

// Lets the last owner of a data stream let it go on one of the stream's own
// threads: a callback on its reader that closes its device, a consumer of 80
// on its recovery worker, a handler on a thread in the middle of a write.
// Destroying the stream there would free what that thread goes on using and
// make it wait for itself (join its own worker, destroy a condition it holds).
//
// Each stream thread, and each call that may raise callbacks, marks itself
// inside the stream with a Scope for as long as it touches the stream. When
// the last owner lets go (this deleter) on a thread that is inside, the
// stream is only asked to stop (DataStream::StopForRelease: no waits), and is
// destroyed once the outermost Scope of that thread ends, on a thread of its
// own, which joins the stream's workers as every destruction does. Anywhere
// else the deleter destroys the stream at once, as before.
//
// Any thread; nothing here blocks except WaitUntilReleased.
class DataStreamRelease {
public:
    // Marks the calling thread as inside `stream` until it ends. Scopes of
    // one stream nest; those of several streams may interleave. Never
    // throws: a thread already inside more streams than it can note (far
    // more than any call nests) is not marked.
    class Scope {
    public:
        explicit Scope(DataStream& stream) noexcept;
        // The outermost scope of a stream let go meanwhile hands it to its
        // destruction.
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DataStream* const stream_;
        const bool marked_;
    };

    // The deleter of every stream the data stream factory makes.
    void operator()(DataStream* stream) const noexcept;

    // Waits up to `limit` for every stream let go on one of its own threads
    // to be destroyed; false when some is not yet. For the owner of all
    // streams as it goes (a stream thread still inside a callback delays it).
    static bool WaitUntilReleased(std::chrono::milliseconds limit);
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
