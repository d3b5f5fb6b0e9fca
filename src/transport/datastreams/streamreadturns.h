#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "threading/callbackdelivery.h"
#include "threading/ideliveryidlework.h"
#include "transport/datastreams/ibytereceiver.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// Who reads a stream's connection, turn by turn: the stream's callback
// delivery thread while it has no callbacks to run (its idle work), the
// stream's reader thread while it has. A pushed status and its callback then
// cost one wake-up, the delivery's, as on a single thread, while the stream
// is still read whenever a callback runs, so the replies the calls of any
// callback wait for come within their wait. A stream nobody listens to has
// no delivery thread: its reader reads throughout.
//
// The reader waits on an epoll set that holds the connection only while the
// turn is its own; handing the turn over changes the set without waking it.
// Reads happen one at a time, in order, by whichever thread has the turn. A
// failure the delivery's thread meets is handed to the reader, which takes
// the stream's error path as it does for its own (a failed wait included).
// What the stream raises of its own (its error, its opening) waits for a
// hand-over of read bytes under way (AfterHandOver), so it follows every
// byte read before it, whichever thread raised it.
//
// The state, under the state lock, and who changes it ("closing": whichever
// thread disconnects, an application's, the reader's or the delivery's on
// their error path, the recovery's; "opening": whichever connects):
//
//   turnsTaken_      the system gave the epoll set and both wake-ups, so the
//                    delivery's thread takes turns; constructor, then fixed
//   readerSet_       the reader's epoll set: the wake-up below always, the
//                    connection while the turn is the reader's, the closing
//                    descriptor; fixed (-1: refused)
//   deliveryWake_    wakes the delivery's wait; fixed (-1: refused)
//   readerWake_      wakes the reader's wait with a failure handed over;
//                    fixed (-1: refused)
//   handle_          the connection; opening sets, closing clears
//   closingHandle_   readable once the connection is closing; opening
//                    sets, closing clears
//   connected_       there is a connection; opening sets, closing clears
//   ended_           nobody reads this connection again (it failed, is
//                    closing, or the stream was let go); opening clears, a
//                    reading thread's failed read and the delivery's thread
//                    (closing descriptor readable, stream let go) set
//   deliveryReads_   the turn is the delivery thread's; the delivery's
//                    thread sets (WaitAndWork) and clears (LetGo, its failed
//                    read); closing clears
//   watched_         the connection is in the reader's set (only while the
//                    turn is the reader's); opening and LetGo add it,
//                    WaitAndWork and closing take it out
//   closingWatched_  the closing descriptor is in the reader's set; opening
//                    sets, closing clears
//   failed_          a failure the delivery's thread met, for the reader's
//                    error path; the delivery's failed read sets, the
//                    reader's turn (taking it) and closing clear
//   handingOver_     a reading thread is handing read bytes over, and runs
//                    afterHandOver_ before it clears it; that thread alone
//
// Each reader turn that read nothing looks at the connection without
// reading it and tells the receiver when it was empty
// (IByteReceiver::NothingWaiting), whoever has the turn: the receiver judges
// a silence by that, not by the time between reads, which a stall of this
// process stretches while the peer's bytes wait. Connect and the
// connection's end tell the receiver whether such looks come
// (SetWatchedByReader).
//
// The reader waits by poll rather than on its set wherever the set cannot
// serve (see ReaderTurn): no set at all, a connection the set refused while
// the turn is the reader's, a closing descriptor the set refused.
//
// The stream kind owns it, beside its reader worker: Connect before the
// reader starts, Disconnect before the descriptors close, and the
// destruction (which takes it off the delivery, waiting for a call of it
// under way) before the delivery's. Should the system refuse the epoll set
// or the wake-ups, the reader reads throughout, as before.
class StreamReadTurns : public Threading::IDeliveryIdleWork {
public:
    // Reads what the descriptor has ready, given the events its wait
    // reported (poll's bits), into buffer (count: bytes read, 0 for none).
    // False, having logged why, when the connection has failed. Called under
    // the turns' lock, on the thread with the turn.
    using ReadReady = std::function<bool(short events, std::byte* buffer, std::size_t capacity, std::size_t& count)>;
    // Counts the delivery's thread inside the stream for one read (see
    // DataStreamRelease), or null once the stream is let go: it then reads
    // nothing more.
    using Enter = std::function<std::shared_ptr<void>()>;

    // Bytes handed over per read at most.
    static constexpr std::size_t BufferSize = 4096;

    // Sets itself as `delivery`'s idle work, which must outlive it.
    StreamReadTurns(Threading::CallbackDelivery& delivery, Enter enter);
    // Takes itself off the delivery first.
    ~StreamReadTurns() override;

    StreamReadTurns(const StreamReadTurns&) = delete;
    StreamReadTurns& operator=(const StreamReadTurns&) = delete;

    // A new connection, before its reader starts: `handle` to read,
    // `closingHandle` readable (and staying so) once the connection is
    // closing, how to read it and where its bytes go (may be empty: they are
    // dropped). The reader has the turn until the delivery's thread takes it.
    void Connect(int handle, int closingHandle, ReadReady read, std::shared_ptr<IByteReceiver> receiver);
    // Nothing is read from the connection from now on; waits only for a
    // read's system call under way, never for its bytes' hand-over (a
    // receiver's write may meet the connection's failure and close).
    void Disconnect();

    // The calling thread is handing read bytes over (inside the receiver):
    // a close made there cannot wait for the other reading thread, which
    // may be waiting for this hand-over to end.
    bool IsReadingOnThisThread() const noexcept;

    // Runs `call` now, or, while a thread hands read bytes over (this one
    // inside its receiver, or another), on that thread once it has, in the
    // order given, still counted as reading (IsReadingOnThisThread): what a
    // stream raises of its own (its error, its opening) then follows every
    // byte read before it, whichever thread raised it. Any thread; never
    // waits. Without memory to hold it, runs it now.
    void AfterHandOver(std::function<void()> call);

    enum class Turn {
        // Waited (and read, with the turn); the reader checks its stop.
        Went,
        // The closing descriptor is readable.
        Closing,
        // The connection failed (logged by ReadReady): the reader takes the
        // stream's error path.
        Failed,
        // The wait itself failed (`failure` says how, for the reader to
        // log): the reader takes the stream's error path, as for a failed
        // read, unless it is stopping.
        WaitFailed,
    };
    // One turn of the reader's loop, on the reader's thread: waits up to
    // `wait` for the connection's bytes while the turn is the reader's, the
    // closing descriptor or a failure the delivery's thread met, then reads
    // what is ready when the turn is the reader's. `failure` is set only
    // for WaitFailed ("'poll' error code <errno>").
    Turn ReaderTurn(std::chrono::milliseconds wait, std::string& failure);

    // On the delivery's thread: see IDeliveryIdleWork.
    void WaitAndWork() override;
    void LetGo() override;
    void Wake() override;

private:
    enum Tag : std::uint32_t { ConnectionTag, ClosingTag, FailedTag };

    // Under the lock: the connection leaves the reader's set and the
    // turns; its read and receiver are moved out, to go once it is let go.
    void ForgetConnectionLocked(ReadReady& read, std::shared_ptr<IByteReceiver>& receiver);
    // With the read lock and `lock` (the state lock) held: reads with
    // ReadReady, then hands the bytes over with only the read lock held; a
    // failure ends the turns on this connection, and one the delivery's
    // thread met goes to the reader.
    bool Read(std::unique_lock<std::mutex>& lock, short events);
    // On the reader's thread, with the read lock and the state lock held,
    // after a turn that read nothing: tells the receiver when it finds
    // nothing waiting on the connection, so that a silence is judged by the
    // connection, not by how long this process took to read it (see
    // IByteReceiver::NothingWaiting). Runs once a wait, whoever has the turn.
    void LookForSilenceLocked();
    // Under the lock: adds (or removes) the connection in the reader's set.
    void WatchConnectionLocked(bool watch);
    static void Signal(int handle);
    static void Drain(int handle);

    Threading::CallbackDelivery& delivery_;
    const Enter enter_;
    // The reader's epoll set, the delivery's wake-up and the reader's
    // (a failure handed over); -1 when refused: the reader reads throughout.
    const int readerSet_;
    const int deliveryWake_;
    const int readerWake_;
    // All three were had: the delivery's thread takes turns.
    bool turnsTaken_ = false;

    // Held by the thread reading, from its read through the hand-over of
    // the bytes, so the bytes reach the receiver in order; taken before
    // the state lock.
    std::mutex readMutex_;
    // The state below, and the read itself: held only briefly, so a close
    // never waits for a hand-over, and the delivery's thread takes its turn
    // back at once from a reader that reads on and on (a flood).
    std::mutex mutex_;
    // Counts Connects: a read tells its own connection's failure only.
    std::uint64_t connection_ = 0;
    int handle_ = -1;
    int closingHandle_ = -1;
    ReadReady read_;
    std::shared_ptr<IByteReceiver> receiver_;
    bool connected_ = false;
    // Nobody reads the connection any more (it failed, is closing or the
    // stream was let go): the delivery's thread waits for wake-ups alone
    // until the next Connect.
    bool ended_ = false;
    // The turn is the delivery thread's.
    bool deliveryReads_ = false;
    // The connection, and its closing descriptor, are in the reader's set.
    bool watched_ = false;
    bool closingWatched_ = false;
    // A failure the delivery's thread met, for the reader's error path.
    bool failed_ = false;
    // See the table above; what waits for the hand-over, in order.
    bool handingOver_ = false;
    std::vector<std::function<void()>> afterHandOver_;
    std::array<std::byte, BufferSize> buffer_{};
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
