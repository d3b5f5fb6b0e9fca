/*
 * Runs a TCP listener and its connections on one background thread, which polls them together with
 * an eventfd. Tests change shared state under mutex_ and write to the eventfd when the thread must
 * look at that state again; the thread records what happened and signals changed_, on which the
 * waits sleep. Closes and resets travel through the single request_ slot and are carried out
 * between polls. Received chunks reach the hook only after mutex_ is released.
 */
#include "support/loopbackcontroller.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace Corvelin::MotionControl::Testing {

namespace {

// False when `text` is not a dotted address.
bool LoopbackSocketAddress(const std::string& text, std::uint16_t port, sockaddr_in& address) {
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // inet_pton returns 1 only for a valid address; 0 means the text is malformed.
    return ::inet_pton(AF_INET, text.c_str(), &address.sin_addr) == 1;
}

}  // namespace

LoopbackController::LoopbackController(std::string address, std::uint16_t port)
    : address_(std::move(address)), wakeHandle_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // Listening is set up before the thread starts, so Run finds the socket and the port in place.
    // On failure no thread exists, and Perform then returns without doing anything.
    if (wakeHandle_ == -1 || !Listen(port)) {
        ADD_FAILURE() << "LoopbackController cannot listen on " << address_ << ":" << port << " (errno " << errno
                      << ")";
        return;
    }
    thread_ = std::thread(&LoopbackController::Run, this);
}

LoopbackController::~LoopbackController() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The thread polls without a timeout, so without this wake-up the join could wait forever.
    Wake();
    if (thread_.joinable()) {
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    // With the thread joined, no poll can still hold these sockets open.
    while (!connections_.empty()) {
        CloseConnectionLocked(connections_.size() - 1, false);
    }
    if (listenHandle_ != -1) {
        ::close(listenHandle_);
    }
    if (wakeHandle_ != -1) {
        ::close(wakeHandle_);
    }
}

std::string LoopbackController::Endpoint() const { return address_ + ":" + std::to_string(port_); }

std::size_t LoopbackController::ConnectionCount() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

std::size_t LoopbackController::OpenConnectionCount() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

bool LoopbackController::WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts every connection ever accepted, so one that has since closed still satisfies the
    // wait.
    return changed_.wait_for(lock, timeout, [&] { return accepted_ >= count; });
}

std::size_t LoopbackController::PeerClosedCount() const {
    std::lock_guard lock(mutex_);
    return peerClosed_;
}

bool LoopbackController::WaitForPeerClosed(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return peerClosed_ >= count; });
}

LoopbackController::Bytes LoopbackController::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool LoopbackController::WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

void LoopbackController::ClearReceived() {
    std::lock_guard lock(mutex_);
    received_.clear();
}

void LoopbackController::SetReceiveHook(std::function<void(const Bytes&)> hook) {
    std::lock_guard lock(hookMutex_);
    hook_ = std::move(hook);
}

bool LoopbackController::Send(const Bytes& bytes) {
    std::lock_guard lock(mutex_);
    if (connections_.empty()) {
        return false;
    }
    // MSG_NOSIGNAL makes a send to a closed connection fail with an error instead of raising
    // SIGPIPE, which would end the test process. A partial send also counts as failure.
    const ssize_t sent = ::send(connections_.back(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return sent == static_cast<ssize_t>(bytes.size());
}

void LoopbackController::CloseConnections() { Perform(Request::CloseConnections); }

void LoopbackController::ResetConnections() { Perform(Request::ResetConnections); }

void LoopbackController::StopListening() { Perform(Request::StopListening); }

void LoopbackController::HoldReading() {
    {
        std::lock_guard lock(mutex_);
        holding_ = true;
        // Cleared so that WaitForUnreadBytes reports bytes seen during this hold, not an earlier
        // one. No wake-up is needed: a poll already under way watches the connections, and Run
        // checks holding_ before it reads.
        unread_ = false;
    }
}

void LoopbackController::ResumeReading() {
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
        unread_ = false;
    }
    // The current poll may have left the connections out; waking it makes Run build a new set that
    // includes them.
    Wake();
}

bool LoopbackController::WaitForUnreadBytes(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return unread_; });
}

void LoopbackController::Perform(Request request) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) {
        return;
    }
    // There is one slot for requests, so a request from another thread must be finished before
    // this one is stored.
    changed_.wait(lock, [&] { return request_ == Request::None; });
    request_ = request;
    // This thread is the one that carries requests out, so waiting for completion here would never
    // end.
    if (std::this_thread::get_id() == thread_.get_id()) {
        // From the receive hook: the background thread is between polls.
        HandleRequestLocked();
        return;
    }
    lock.unlock();
    Wake();
    lock.lock();
    // The request may already be done by the time the lock is taken again; the predicate is
    // checked before sleeping, so that signal is not missed.
    changed_.wait(lock, [&] { return request_ == Request::None; });
}

// The caller holds mutex_. Run calls this on every turn, and with no request it returns before the
// notification.
void LoopbackController::HandleRequestLocked() {
    switch (request_) {
        case Request::None:
            return;
        case Request::CloseConnections:
        case Request::ResetConnections:
            while (!connections_.empty()) {
                CloseConnectionLocked(connections_.size() - 1, request_ == Request::ResetConnections);
            }
            break;
        case Request::StopListening:
            if (listenHandle_ != -1) {
                ::close(listenHandle_);
                // Run leaves a handle of -1 out of its poll set.
                listenHandle_ = -1;
            }
            break;
    }
    request_ = Request::None;
    changed_.notify_all();
}

bool LoopbackController::StartListening() {
    if (!Listen(port_)) {
        return false;
    }
    // A poll already under way does not know the new socket; this makes Run add it.
    Wake();
    return true;
}

bool LoopbackController::Listen(std::uint16_t port) {
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (handle == -1) {
        return false;
    }
    // Lets the same port be bound again while connections of an earlier listener linger in
    // TIME_WAIT.
    const int reuse = 1;
    ::setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    // getsockname below overwrites `address` with the bound one, which is how a requested port 0
    // turns into the number the system chose.
    socklen_t length = sizeof(address);
    if (!LoopbackSocketAddress(address_, port, address) ||
        ::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == -1 ||
        ::listen(handle, 16) == -1 || ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) == -1) {
        ::close(handle);
        return false;
    }
    std::lock_guard lock(mutex_);
    if (listenHandle_ != -1) {
        ::close(listenHandle_);
    }
    listenHandle_ = handle;
    if (port_ == 0) {
        // Set once, before the thread starts; later listens reuse it.
        port_ = ntohs(address.sin_port);
    }
    return true;
}

void LoopbackController::Wake() {
    const std::uint64_t one = 1;
    // The write adds 1 to the eventfd's counter, which stays readable until it is read. A wake-up
    // sent before poll begins is therefore not lost, and several in a row merge into one.
    [[maybe_unused]] const ssize_t ignored = ::write(wakeHandle_, &one, sizeof(one));
}

void LoopbackController::CloseConnectionLocked(std::size_t index, bool reset) {
    const int handle = connections_[index];
    connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(index));
    if (reset) {
        // Lingering switched on with zero seconds makes close drop the connection with a reset.
        const linger abortive{1, 0};
        ::setsockopt(handle, SOL_SOCKET, SO_LINGER, &abortive, sizeof(abortive));
    } else {
        // Unread bytes would turn the close into a reset: take them first.
        std::array<std::byte, 4096> buffer{};
        ssize_t count = 0;
        while ((count = ::recv(handle, buffer.data(), buffer.size(), MSG_DONTWAIT)) > 0) {
            // These bytes show up in Received, but the receive hook is not called for them.
            received_.insert(received_.end(), buffer.begin(), buffer.begin() + count);
        }
    }
    ::close(handle);
    changed_.notify_all();
}

void LoopbackController::Run() {
    std::array<std::byte, 4096> buffer{};
    while (true) {
        std::vector<pollfd> handles;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
            // Done before the set is built, so that descriptors closed here are not polled.
            HandleRequestLocked();
            // Always first: the code after the poll relies on index 0 being the wake-up handle.
            handles.push_back({wakeHandle_, POLLIN, 0});
            if (listenHandle_ != -1) {
                handles.push_back({listenHandle_, POLLIN, 0});
            }
            // Held: watched until bytes wait unread, then left alone.
            if (!holding_ || !unread_) {
                for (const int connection : connections_) {
                    handles.push_back({connection, POLLIN, 0});
                }
            }
        }
        // With no timeout this means a failed poll, such as one interrupted by a signal; the set
        // is built anew.
        if (::poll(handles.data(), handles.size(), -1) <= 0) {
            continue;
        }
        if (handles[0].revents != 0) {
            std::uint64_t value = 0;
            // Resets the counter to zero; otherwise every later poll would return at once.
            [[maybe_unused]] const ssize_t ignored = ::read(wakeHandle_, &value, sizeof(value));
        }

        std::vector<Bytes> chunks;
        std::unique_lock lock(mutex_);
        for (std::size_t i = 1; i < handles.size(); ++i) {
            if (handles[i].revents == 0) {
                continue;
            }
            const int handle = handles[i].fd;
            if (handle == listenHandle_) {
                // Accepted sockets are blocking, which is why the reads pass MSG_DONTWAIT.
                const int connection = ::accept4(handle, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection != -1) {
                    connections_.push_back(connection);
                    ++accepted_;
                }
                continue;
            }
            const auto found = std::find(connections_.begin(), connections_.end(), handle);
            if (found == connections_.end()) {
                continue;
            }
            if (holding_ && (handles[i].revents & POLLIN) != 0) {
                // The bytes stay in the socket, which would make each further poll return at once;
                // setting this takes the connections out of the next set.
                unread_ = true;
                continue;
            }
            const ssize_t count = ::recv(handle, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (count > 0) {
                received_.insert(received_.end(), buffer.begin(), buffer.begin() + count);
                // Copied because the buffer is reused for the next connection before the hook
                // runs.
                chunks.emplace_back(buffer.begin(), buffer.begin() + count);
            } else if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                // Reached on end of stream or a real receive error; closes made on this side are
                // not counted.
                ++peerClosed_;
                connections_.erase(found);
                ::close(handle);
            }
        }
        changed_.notify_all();
        lock.unlock();
        if (!chunks.empty()) {
            // Held for the whole batch, so SetReceiveHook waits until all these chunks are handed
            // over.
            std::lock_guard hookLock(hookMutex_);
            for (const Bytes& chunk : chunks) {
                if (hook_) {
                    hook_(chunk);
                }
            }
        }
    }
}

}  // namespace Corvelin::MotionControl::Testing
