#include "transport/datastreams/streamreadturns.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

namespace Corvelin::MotionControl::Transport::DataStreams {

namespace {

// The turns whose read the calling thread is inside, if any.
thread_local const StreamReadTurns* readingFor = nullptr;

int ToWaitMilliseconds(std::chrono::milliseconds wait) {
    return wait.count() < 0 ? 0 : wait.count() > 60'000 ? 60'000 : static_cast<int>(wait.count());
}

}  // namespace

StreamReadTurns::StreamReadTurns(Threading::CallbackDelivery& delivery, Enter enter)
    : delivery_(delivery),
      enter_(std::move(enter)),
      readerSet_(::epoll_create1(EPOLL_CLOEXEC)),
      deliveryWake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      readerWake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (readerSet_ == -1 || deliveryWake_ == -1 || readerWake_ == -1) {
        // No turns: the reader reads throughout, as a plain reader does.
        return;
    }
    epoll_event failedEvent{};
    failedEvent.events = EPOLLIN;
    failedEvent.data.u32 = FailedTag;
    if (::epoll_ctl(readerSet_, EPOLL_CTL_ADD, readerWake_, &failedEvent) == 0) {
        delivery_.SetIdleWork(this);
        turnsTaken_ = true;
    }
}

StreamReadTurns::~StreamReadTurns() {
    if (turnsTaken_) {
        delivery_.SetIdleWork(nullptr);
    }
    for (const int handle : {readerSet_, deliveryWake_, readerWake_}) {
        if (handle != -1) {
            ::close(handle);
        }
    }
}

void StreamReadTurns::Connect(int handle, int closingHandle, ReadReady read,
                              std::shared_ptr<IByteReceiver> receiver) {
    // Let go of once the lock is.
    ReadReady previousRead;
    std::shared_ptr<IByteReceiver> previousReceiver;
    {
        std::lock_guard lock(mutex_);
        // A connection never disconnected goes first, out of the set.
        ForgetConnectionLocked(previousRead, previousReceiver);
        ++connection_;
        handle_ = handle;
        closingHandle_ = closingHandle;
        read_ = std::move(read);
        receiver_ = std::move(receiver);
        connected_ = true;
        ended_ = false;
        if (receiver_) {
            // The reader's turns look at the connection (LookForSilenceLocked).
            receiver_->SetWatchedByReader(true);
        }
        if (turnsTaken_ && closingHandle_ != -1) {
            epoll_event closingEvent{};
            closingEvent.events = EPOLLIN;
            closingEvent.data.u32 = ClosingTag;
            closingWatched_ = ::epoll_ctl(readerSet_, EPOLL_CTL_ADD, closingHandle_, &closingEvent) == 0;
        }
        WatchConnectionLocked(true);
    }
    // The delivery's thread, waiting for wake-ups alone, takes its turn.
    Wake();
}

void StreamReadTurns::Disconnect() {
    // Let go of once the lock is.
    ReadReady read;
    std::shared_ptr<IByteReceiver> receiver;
    {
        std::lock_guard lock(mutex_);
        if (!connected_) {
            return;
        }
        ForgetConnectionLocked(read, receiver);
    }
    Wake();
}

void StreamReadTurns::ForgetConnectionLocked(ReadReady& read, std::shared_ptr<IByteReceiver>& receiver) {
    WatchConnectionLocked(false);
    if (closingWatched_) {
        ::epoll_ctl(readerSet_, EPOLL_CTL_DEL, closingHandle_, nullptr);
        closingWatched_ = false;
    }
    connected_ = false;
    deliveryReads_ = false;
    failed_ = false;
    handle_ = -1;
    closingHandle_ = -1;
    read = std::move(read_);
    if (receiver_) {
        receiver_->SetWatchedByReader(false);
    }
    receiver = std::move(receiver_);
}

bool StreamReadTurns::IsReadingOnThisThread() const noexcept { return readingFor == this; }

void StreamReadTurns::AfterHandOver(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        if (handingOver_) {
            try {
                afterHandOver_.push_back(std::move(call));
                return;
            } catch (const std::bad_alloc&) {
                // Out of order rather than lost: it runs now.
            }
        }
    }
    if (call) {
        call();
    }
}

StreamReadTurns::Turn StreamReadTurns::ReaderTurn(std::chrono::milliseconds wait, std::string& failure) {
    short events = 0;
    bool closing = false;
    bool byPoll = false;
    int handle = -1;
    int closingHandle = -1;
    {
        std::lock_guard lock(mutex_);
        // Where the set cannot serve, the reader waits by poll. No set, or
        // no wake-ups: the reader reads throughout.
        const bool noSet = !turnsTaken_;
        // The turn is the reader's, but the set refused the connection.
        const bool connectionRefused = connected_ && !ended_ && !deliveryReads_ && !watched_;
        // The set refused the closing descriptor (or there is none).
        const bool closingRefused = connected_ && !closingWatched_;
        byPoll = noSet || connectionRefused || closingRefused;
        handle = connected_ && !deliveryReads_ ? handle_ : -1;
        closingHandle = closingHandle_;
    }
    int ready = 0;
    if (byPoll) {
        std::array<pollfd, 3> handles{
            {{handle, POLLIN, 0}, {closingHandle, POLLIN, 0}, {turnsTaken_ ? readerWake_ : -1, POLLIN, 0}}};
        ready = ::poll(handles.data(), handles.size(), ToWaitMilliseconds(wait));
        if (ready > 0) {
            events = handles[0].revents;
            closing = handles[1].revents != 0;
            if (handles[2].revents != 0) {
                Drain(readerWake_);
            }
        }
    } else {
        std::array<epoll_event, 3> reported{};
        ready = ::epoll_wait(readerSet_, reported.data(), static_cast<int>(reported.size()),
                             ToWaitMilliseconds(wait));
        for (int index = 0; index < ready; ++index) {
            switch (reported[static_cast<std::size_t>(index)].data.u32) {
                case ConnectionTag:
                    events = static_cast<short>(reported[static_cast<std::size_t>(index)].events);
                    break;
                case ClosingTag:
                    closing = true;
                    break;
                default:
                    Drain(readerWake_);
                    break;
            }
        }
    }
    if (ready == -1 && errno != EINTR) {
        // Waiting again would fail again, at once, for ever.
        failure = std::string(byPoll ? "'poll'" : "'epoll_wait'") + " error code " + std::to_string(errno);
        return Turn::WaitFailed;
    }
    const std::lock_guard reading(readMutex_);
    std::unique_lock lock(mutex_);
    if (std::exchange(failed_, false)) {
        return Turn::Failed;
    }
    if (closing) {
        return Turn::Closing;
    }
    if (events != 0 && connected_ && !ended_ && !deliveryReads_ && !Read(lock, events)) {
        return Turn::Failed;
    }
    if (events == 0) {
        LookForSilenceLocked();
    }
    return Turn::Went;
}

void StreamReadTurns::LookForSilenceLocked() {
    if (!connected_ || ended_ || handle_ == -1 || !receiver_) {
        return;
    }
    // Read before looking: the connection was empty then or later. Both
    // locks are held, so no read and no hand-over of read bytes comes in
    // between, on this thread or the delivery's.
    const auto when = std::chrono::steady_clock::now();
    pollfd waiting{handle_, POLLIN, 0};
    if (::poll(&waiting, 1, 0) != 0) {
        // Bytes wait (or a failure, or an interrupted look): whoever has the
        // turn reads them.
        return;
    }
    receiver_->NothingWaiting(when);
}

void StreamReadTurns::WaitAndWork() {
    std::array<pollfd, 3> handles{{{deliveryWake_, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}}};
    {
        std::lock_guard lock(mutex_);
        if (connected_ && !ended_) {
            if (!deliveryReads_) {
                // The reader may be on its way to read: it finds the turn
                // gone under the lock.
                deliveryReads_ = true;
                WatchConnectionLocked(false);
            }
            handles[1].fd = handle_;
            handles[2].fd = closingHandle_;
        }
    }
    if (::poll(handles.data(), handles.size(), -1) <= 0) {
        return;
    }
    if (handles[0].revents != 0) {
        Drain(deliveryWake_);
    }
    if (handles[1].revents == 0 && handles[2].revents == 0) {
        return;
    }
    // Let go of after the locks: it may hand the stream to its destruction.
    std::shared_ptr<void> inside;
    const std::lock_guard reading(readMutex_);
    std::unique_lock lock(mutex_);
    if (!connected_ || ended_ || !deliveryReads_ || handle_ != handles[1].fd) {
        // Another connection meanwhile: the next turn waits for it.
        return;
    }
    if (handles[2].revents != 0 || !(inside = enter_ ? enter_() : nullptr)) {
        // Closing, or let go: nothing more is read of this connection here.
        ended_ = true;
        return;
    }
    // What the bytes raise comes to this thread's own calls, to run once
    // the turn has passed to the reader.
    const Threading::CallbackDelivery::Mark handOver(delivery_);
    Read(lock, handles[1].revents);
}

void StreamReadTurns::LetGo() {
    std::lock_guard lock(mutex_);
    if (!std::exchange(deliveryReads_, false)) {
        return;
    }
    if (connected_ && !ended_) {
        WatchConnectionLocked(true);
    }
}

void StreamReadTurns::Wake() { Signal(deliveryWake_); }

bool StreamReadTurns::Read(std::unique_lock<std::mutex>& lock, short events) {
    const std::uint64_t connection = connection_;
    // Kept for the read: a close made meanwhile lets go of the turns' own.
    const std::shared_ptr<IByteReceiver> receiver = receiver_;
    std::size_t count = 0;
    const bool read = !read_ || read_(events, buffer_.data(), buffer_.size(), count);
    if (count > 0 && receiver) {
        // Without the state lock, which a close takes: a receiver's write
        // may meet the connection's failure and close the stream.
        handingOver_ = true;
        lock.unlock();
        const StreamReadTurns* const outer = std::exchange(readingFor, this);
        receiver->ReceiveBytes(buffer_.data(), static_cast<unsigned>(count));
        lock.lock();
        // What was raised meanwhile to follow these bytes (the error a
        // write met inside the receiver, say) follows them now.
        while (!afterHandOver_.empty()) {
            const std::function<void()> call = std::move(afterHandOver_.front());
            afterHandOver_.erase(afterHandOver_.begin());
            lock.unlock();
            if (call) {
                call();
            }
            lock.lock();
        }
        handingOver_ = false;
        readingFor = outer;
    }
    if (read || connection != connection_ || !connected_) {
        return read;
    }
    // Nobody reads this connection again; a failure the delivery's thread
    // met goes to the reader, for the stream's error path.
    ended_ = true;
    if (deliveryReads_) {
        deliveryReads_ = false;
        failed_ = true;
        Signal(readerWake_);
    }
    return false;
}

void StreamReadTurns::WatchConnectionLocked(bool watch) {
    if (!turnsTaken_ || watch == watched_ || handle_ == -1) {
        return;
    }
    if (watch) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u32 = ConnectionTag;
        watched_ = ::epoll_ctl(readerSet_, EPOLL_CTL_ADD, handle_, &event) == 0;
    } else {
        ::epoll_ctl(readerSet_, EPOLL_CTL_DEL, handle_, nullptr);
        watched_ = false;
    }
}

void StreamReadTurns::Signal(int handle) {
    if (handle == -1) {
        return;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(handle, &one, sizeof(one));
}

void StreamReadTurns::Drain(int handle) {
    std::uint64_t value = 0;
    [[maybe_unused]] const ssize_t ignored = ::read(handle, &value, sizeof(value));
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
