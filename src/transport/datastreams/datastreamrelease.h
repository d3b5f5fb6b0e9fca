#pragma once

#include <memory>

namespace Corvelin::MotionControl::Transport::DataStreams {

class DataStream;

// Keeps a data stream whole while any thread is inside it, whichever thread
// lets it go last: its reader delivering a packet or taking its error path,
// its recovery reopening it, a write, a notification, its callback delivery
// running the application callbacks of its threads. A callback raised on
// any of them may close the last device on the stream, on that thread or on
// another (one callback closing every device when several connections drop
// at once).
//
// Each stream thread, and each call that may raise callbacks, marks itself
// inside the stream with a Scope for as long as it touches the stream: a
// share of the stream's ownership, counted in the stream itself. When the
// last owner lets the stream go (this deleter, the stream's shared_ptr
// deleter) and no thread is inside, the stream is destroyed there and then,
// as any object is. Otherwise the stream gives its connection back at once
// (DataStream::StopForRelease: no waits for its threads) and is destroyed
// once the last Scope ends, on a thread of its own that joins the stream's
// workers as every destruction does: no thread joins itself, and none waits
// for a thread that may be waiting for it.
//
// Any thread; nothing here blocks except WaitUntilReleased.
class DataStreamRelease {
public:
    // Marks the calling thread as inside `stream` until it ends. Scopes
    // nest, on one thread and over several streams.
    class Scope {
    public:
        explicit Scope(DataStream& stream) noexcept;
        // The last scope of a stream let go meanwhile hands it to its
        // destruction, on a thread of its own.
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DataStream& stream_;
    };

    // The same as a Scope, for a holder that may let go on another thread
    // (a stream's callback delivery, from the first call handed to it until
    // the last has run): the stream counts the holder as a thread inside
    // it until the returned hold is dropped, on any thread. Null when there
    // is no memory for the hold.
    static std::shared_ptr<void> Hold(DataStream& stream) noexcept;

    // The same as Hold, for a thread that is not yet inside `stream` and may
    // find it let go (its delivery's thread taking a turn at reading it):
    // null once its owners are gone, or when there is no memory.
    static std::shared_ptr<void> HoldUnlessLetGo(DataStream& stream) noexcept;

    // The deleter of every stream the data stream factory makes.
    void operator()(DataStream* stream) const noexcept;

    // Waits until every stream let go so far while a thread was inside it
    // has been destroyed and the threads that destroyed them have ended
    // (the shutdown's wait, through Threading::HandedOffWork), except the
    // streams whose callback delivery is the calling thread (a callback
    // shutting the library down as the process exits: they end once it
    // returns); whether there was any. Blocks for as long as a delivery
    // stays inside an application callback. Never on a stream's reader or
    // recovery (they run no application code, and would wait for
    // themselves).
    static bool WaitUntilReleased() noexcept;

private:
    // A thread or holder leaves `stream`; the last to leave a stream let go
    // hands it to its destruction, on a thread of its own.
    static void Leave(DataStream& stream);
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
