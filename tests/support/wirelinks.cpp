/*
 * Carries a scripted controller's bytes over a real wire, either a pseudo-terminal or a loopback
 * TCP connection. Incoming bytes go to Feed, and replies leave through WriteToHost, which can cut
 * one short and then drop the wire. On the pseudo-terminal a reader thread queues bytes for a
 * delivering thread under a shared mutex. That reader must be stopped before the terminal is
 * unplugged or replaced, and is started again on the new one.
 */
#include "support/wirelinks.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Corvelin::MotionControl::Testing {

// ---- PseudoTerminalLink ------------------------------------------------------

PseudoTerminalLink::PseudoTerminalLink() {
    if (!terminal_.IsAvailable()) {
        return;
    }
    wakeHandle_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    Plug();
}

namespace {

// Counts a reply down to the one that is cut: true for that one.
bool IsTheReplyToCut(std::atomic<int>& repliesBeforeCut) {
    // The exchange leaves the old value in left, and a failed one reloads it. From 1, the first
    // reply sees 1 and stores 0, and the next sees 0, stores -1 and is cut. At -1 the loop is
    // skipped, so nothing is cut.
    int left = repliesBeforeCut.load();
    while (left >= 0 && !repliesBeforeCut.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0;
}

Bytes FirstHalf(const Bytes& bytes) {
    // Rounds down: 7 bytes give 3, and a single byte gives none.
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
}

}  // namespace

PseudoTerminalLink::~PseudoTerminalLink() {
    // The cutter's Unplug joins the same reader and deliverer threads, so it has to finish before
    // StopReading runs here.
    if (cutter_.joinable()) {
        cutter_.join();
    }
    StopReading();
    if (wakeHandle_ != -1) {
        ::close(wakeHandle_);
    }
}

void PseudoTerminalLink::WriteToHost(const Bytes& bytes) {
    if (!IsTheReplyToCut(repliesBeforeCut_)) {
        terminal_.Write(bytes);
        return;
    }
    terminal_.Write(FirstHalf(bytes));
    // Replies are written on the link's delivering thread, which the unplug
    // joins.
    cutter_ = std::thread([this] { Unplug(); });
}

void PseudoTerminalLink::Unplug() {
    // The reader goes first: it must not poll a descriptor that is closed.
    StopReading();
    terminal_.Unplug();
}

bool PseudoTerminalLink::Replace() {
    StopReading();
    if (!terminal_.Replace()) {
        return false;
    }
    Plug();
    return true;
}

void PseudoTerminalLink::Plug() {
    // Held open and never read, so that the master does not hang up while
    // the host has the port closed between passes.
    heldSlave_ = ::open(terminal_.GetSlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (wakeHandle_ != -1) {
        {
            std::lock_guard lock(takenMutex_);
            // Reset before the deliverer starts, which would otherwise find nothing taken and
            // return at once.
            readerEnded_ = false;
        }
        deliverer_ = std::thread(&PseudoTerminalLink::Deliver, this);
        reader_ = std::thread(&PseudoTerminalLink::Run, this);
    }
}

void PseudoTerminalLink::StopReading() {
    if (reader_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakeHandle_, &one, sizeof(one));
        reader_.join();
        // Emptied, so that a later reader does not stop at once.
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t drained = ::read(wakeHandle_, &count, sizeof(count));
    }
    if (deliverer_.joinable()) {
        {
            std::lock_guard lock(takenMutex_);
            // Set only after the reader is joined, so nothing can be added behind it, and under
            // the mutex, so the deliverer cannot miss the change between its check and its wait.
            readerEnded_ = true;
        }
        takenChanged_.notify_all();
        deliverer_.join();
    }
    if (heldSlave_ != -1) {
        ::close(heldSlave_);
        heldSlave_ = -1;
    }
}

void PseudoTerminalLink::Run() {
    std::array<std::byte, 4096> buffer{};
    while (true) {
        std::array<pollfd, 2> handles{{{wakeHandle_, POLLIN, 0}, {terminal_.GetMasterHandle(), POLLIN, 0}}};
        if (::poll(handles.data(), handles.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Looked at before the data, so a stop wins even while the host keeps writing.
        if (handles[0].revents != 0) {
            return;
        }
        if ((handles[1].revents & POLLIN) == 0) {
            // The held slave keeps hang-ups away; anything else ends reading.
            return;
        }
        const ssize_t count = ::read(terminal_.GetMasterHandle(), buffer.data(), buffer.size());
        if (count > 0) {
            {
                std::lock_guard lock(takenMutex_);
                taken_.insert(taken_.end(), buffer.begin(), buffer.begin() + count);
            }
            takenChanged_.notify_all();
        }
    }
}

void PseudoTerminalLink::Deliver() {
    std::unique_lock lock(takenMutex_);
    while (true) {
        takenChanged_.wait(lock, [this] { return !taken_.empty() || readerEnded_; });
        // Nothing left after the wait means the reader has ended; bytes still queued at that point
        // are fed first.
        if (taken_.empty()) {
            return;
        }
        Bytes bytes;
        bytes.swap(taken_);
        // Feeding runs unlocked so that the reader can go on queueing while a reply is being
        // written.
        lock.unlock();
        Feed(bytes);
        lock.lock();
    }
}

// ---- LoopbackLink ------------------------------------------------------------

LoopbackLink::LoopbackLink(std::string address, std::uint16_t port) : controller_(std::move(address), port) {
    controller_.SetReceiveHook([this](const Bytes& bytes) { Feed(bytes); });
}

// The hook captures this, so it is cleared before the members it reaches are destroyed.
LoopbackLink::~LoopbackLink() { controller_.SetReceiveHook(nullptr); }

void LoopbackLink::WriteToHost(const Bytes& bytes) {
    if (IsTheReplyToCut(repliesBeforeCut_)) {
        controller_.Send(FirstHalf(bytes));
        controller_.CloseConnections();
        return;
    }
    controller_.Send(bytes);
}

}  // namespace Corvelin::MotionControl::Testing
