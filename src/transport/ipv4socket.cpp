/*
 * Runs one IPv4 TCP connection from creation to close, with poll() doing the waiting that blocking
 * calls would do otherwise. Connecting and sending try the system call first and turn to WaitFor
 * only when the kernel cannot finish at once; receiving takes what is there and returns. The
 * descriptor sits in an atomic in which -1 means closed. An interrupt has two parts, a flag that
 * decides and an eventfd that wakes poll(), and both last until Create clears them.
 */
#include "transport/ipv4socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "threading/waitdeadline.h"
#include "utilities/boundedforlog.h"

namespace Corvelin::MotionControl::Transport {

namespace {

constexpr int LowestSocketPort = 1;
constexpr int HighestSocketPort = 65535;

// poll() counts in milliseconds; round up so a short wait never becomes a
// busy one.
int ToPollTimeout(std::chrono::microseconds timeout) {
    // A deadline already passed gives 0, a single look without waiting; a negative number would
    // make poll() wait without end.
    if (timeout <= std::chrono::microseconds::zero()) {
        return 0;
    }
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
    // One day, 86,400,000 ms, fits an int, so the cast below cannot overflow however long the
    // timeout is.
    constexpr long long longest = 24LL * 3600 * 1000;
    return static_cast<int>(milliseconds < longest ? milliseconds : longest);
}

bool IsWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

// The eventfd starts at 0 and so is not readable. It is non-blocking because WaitFor and
// ClearInterrupt read it without knowing whether anything is in it.
Ipv4Socket::Ipv4Socket(std::shared_ptr<Logging::IAddTextToLog> logger, std::chrono::microseconds readWait)
    : readWait_(readWait), logger_(std::move(logger)), wakeHandle_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Ipv4Socket::~Ipv4Socket() {
    Close();
    // The wake handle belongs to the object, not to a connection: Close leaves it alone, so it
    // serves every later Create.
    if (wakeHandle_ != -1) {
        ::close(wakeHandle_);
    }
}

bool Ipv4Socket::Create(std::string& error) {
    Close();
    // An interrupt raised before this point is forgotten; one raised after it still stops the
    // ConnectTo that follows.
    ClearInterrupt();
    // Close-on-exec: a child process must not keep the controller's
    // connection alive.
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, protocol_);
    if (handle == -1) {
        error = "'socket' error code " + std::to_string(errno) + ")";
        return false;
    }
    handle_ = handle;
    return true;
}

bool Ipv4Socket::Configure(std::string& error) {
    // ConnectTo's timeout and ReadPending's promise not to wait both rest on this mode: connect
    // and recv are called without a flag of their own against blocking.
    if (::ioctl(handle_, FIONBIO, &nonBlockingSwitch_) == -1) {
        error = "'ioctl' error code " + std::to_string(errno) + ")";
        return false;
    }
    // Every write is one whole packet. With Nagle's rule a request written
    // right after a message that gets no reply would be held back until the
    // controller acknowledges that message, which it delays by up to 40 ms.
    if (::setsockopt(handle_, IPPROTO_TCP, TCP_NODELAY, &noDelaySwitch_, sizeof(noDelaySwitch_)) == -1) {
        error = "'setsockopt' error code " + std::to_string(errno) + ")";
        return false;
    }
    return true;
}

bool Ipv4Socket::ConnectTo(const std::string& host, int port, std::chrono::microseconds timeout) {
    // Only the log text uses the bounded name; the lookup below gets host in full.
    const std::string target = Utilities::BoundedForLog(host) + ":" + std::to_string(port);
    if (port < LowestSocketPort || port > HighestSocketPort) {
        Log(Logging::LogLevel::Error, "Socket ConnectTo " + target + " failed. Port outside 1 to 65535");
        return false;
    }

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = protocol_;
    addrinfo* addresses = nullptr;
    const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses);
    // getaddrinfo returns its own error code rather than setting errno, and a failed lookup leaves
    // no list to free.
    if (lookup != 0) {
        Log(Logging::LogLevel::Error,
            "Socket ConnectTo " + target + " failed. 'getaddrinfo' error code " + std::to_string(lookup));
        return false;
    }

    bool connected = false;
    // The timeout goes whole to each wait, not divided over the list, and does not cover the name
    // lookup above.
    for (const addrinfo* address = addresses; address != nullptr && !connected && !IsInterrupted();
         address = address->ai_next) {
        if (::connect(handle_, address->ai_addr, address->ai_addrlen) == 0) {
            connected = true;
            break;
        }
        // Saved at once, since building the log texts or any later call may change errno.
        const int error = errno;
        if (IsWouldBlock(error) || error == EINPROGRESS) {
            std::string reason;
            connected = WaitForConnect(timeout, reason);
            if (!connected && !IsInterrupted()) {
                Log(Logging::LogLevel::Information,
                    "Socket ConnectTo failed. Unable to connect to " + target + ". " + reason);
            }
        } else {
            Log(Logging::LogLevel::Information,
                "Socket ConnectTo " + target + " failed. 'connect' error code " + std::to_string(error));
        }
    }
    ::freeaddrinfo(addresses);
    return connected;
}

bool Ipv4Socket::WaitForConnect(std::chrono::microseconds timeout, std::string& error) {
    int waitError = 0;
    switch (WaitFor(POLLOUT, timeout, waitError)) {
        case WaitResult::Timeout:
            error = "No response (timeout)";
            return false;
        case WaitResult::Interrupted:
            error = "Interrupted";
            return false;
        case WaitResult::Failed:
            error = "'poll' error code " + std::to_string(waitError);
            return false;
        case WaitResult::Ready:
            break;
    }
    // Writable (or in error) only says the attempt is over; the pending
    // error says whether it succeeded.
    int pending = 0;
    socklen_t length = sizeof(pending);
    // Reading SO_ERROR also clears it, so the result has to be used here. A refused connection
    // gives ECONNREFUSED, 111 on Linux, and the text "'connect' error code 111".
    if (::getsockopt(handle_, SOL_SOCKET, SO_ERROR, &pending, &length) == -1) {
        error = "'getsockopt' error code " + std::to_string(errno);
        return false;
    }
    if (pending != 0) {
        error = "'connect' error code " + std::to_string(pending);
        return false;
    }
    return true;
}

ResultCode Ipv4Socket::WriteBytes(const std::byte* bytes, unsigned count, std::string& error, unsigned& written) {
    const int handle = handle_;
    if (handle == -1) {
        return ResultCode::TransportClosed;
    }
    // A peer that stops reading must not hold the stream's lock, and with it
    // every writer and Close, for longer than the limit.
    const auto deadline = Threading::WaitDeadline::FromNow(WriteLimit);
    // written doubles as the offset of the next byte: with count 90 and a first send of 60, the
    // next one offers 30 bytes from bytes + 60.
    while (written < count) {
        const ssize_t sent = ::send(handle, bytes + written, count - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            written += static_cast<unsigned>(sent);
            continue;
        }
        const int sendError = errno;
        if (sendError == EINTR) {
            continue;
        }
        // Any other error is final. written keeps what has already gone out, so the peer may hold
        // the beginning of a packet.
        if (!IsWouldBlock(sendError)) {
            error = "'send' error code " + std::to_string(sendError);
            return ResultCode::TransportError;
        }
        // The limit is looked at only when the send buffer is full. Rounding up keeps a remainder
        // of 300 ns at 1 microsecond, so the timeout is reported only once the deadline has really
        // passed.
        const auto remaining =
            std::chrono::ceil<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
        if (remaining <= std::chrono::microseconds::zero()) {
            error = "'send' timeout";
            return ResultCode::TransportError;
        }
        int waitError = 0;
        switch (WaitFor(POLLOUT, remaining, waitError)) {
            case WaitResult::Failed:
                error = "'poll' error code " + std::to_string(waitError);
                return ResultCode::TransportError;
            case WaitResult::Interrupted:
                error = "Interrupted";
                return ResultCode::TransportError;
            // A timed-out wait also goes round again: send gets one last try before the check
            // above reports the timeout.
            case WaitResult::Timeout:
            case WaitResult::Ready:
                break;
        }
    }
    return ResultCode::Success;
}

ResultCode Ipv4Socket::ReadPending(std::byte* buffer, unsigned capacity, std::string& error, unsigned& count) {
    count = 0;
    // A recv for zero bytes may return 0, which would be taken below for a peer that has closed.
    if (buffer == nullptr || capacity == 0) {
        return ResultCode::Success;
    }
    const int handle = handle_;
    ssize_t received = -1;
    do {
        received = ::recv(handle, buffer, capacity, 0);
    } while (received == -1 && errno == EINTR);

    if (received > 0) {
        count = static_cast<unsigned>(received);
        return ResultCode::Success;
    }
    if (received == 0) {
        error = "Read failure. Socket closed";
        return ResultCode::TransportError;
    }
    const int receiveError = errno;
    if (IsWouldBlock(receiveError)) {
        // Announced but gone (or a spurious wake-up): nothing came.
        return ResultCode::Success;
    }
    error = "Read failure. 'recv' error code " + std::to_string(receiveError);
    return ResultCode::TransportError;
}

void Ipv4Socket::Close() {
    // Swapping in -1 hands the descriptor to exactly one caller. A second Close finds -1 and
    // cannot close a number the system may have given out again.
    const int handle = handle_.exchange(-1);
    if (handle == -1) {
        return;
    }
    // Linux releases the descriptor even when close reports an error, so
    // it is never closed a second time.
    if (::close(handle) == -1) {
        Log(Logging::LogLevel::Error, "Socket close failed. 'close' error code " + std::to_string(errno));
    }
}

void Ipv4Socket::Disconnect() {
    // handle_ keeps its value, so IsOpen stays true until Close.
    if (const int handle = handle_; handle != -1) {
        ::shutdown(handle, SHUT_RDWR);
    }
}

bool Ipv4Socket::IsOpen() const { return handle_ != -1; }

void Ipv4Socket::Interrupt() {
    // The flag must be set before the wake: a WaitFor woken first would find it false, drain the
    // eventfd as a leftover and sleep on.
    interrupted_ = true;
    if (wakeHandle_ != -1) {
        const std::uint64_t one = 1;
        // The result does not matter: the write adds to a counter and fails with EAGAIN only when
        // that is full, and then the descriptor is readable anyway.
        [[maybe_unused]] const ssize_t ignored = ::write(wakeHandle_, &one, sizeof(one));
    } else if (const int handle = handle_; handle != -1) {
        // No eventfd could be had: shutting the connection down wakes the
        // waits as well.
        ::shutdown(handle, SHUT_RDWR);
    }
}

bool Ipv4Socket::IsInterrupted() const { return interrupted_; }

// Meaningful only straight after a failed call on the same thread; logging or closing in between
// may overwrite it.
int Ipv4Socket::GetLastError() const { return errno; }

void Ipv4Socket::ReportErrorAndClose(std::string& text) {
    Log(Logging::LogLevel::Error, text);
    Close();
}

Ipv4Socket::WaitResult Ipv4Socket::WaitFor(short events, std::chrono::microseconds timeout, int& error) const {
    // Fixed once, so that signals and leftover wake-ups do not lengthen the wait.
    const auto deadline = Threading::WaitDeadline::FromNow(timeout);
    // poll() skips a negative descriptor, so on a closed socket only the interrupt or the timeout
    // ends the wait.
    pollfd handles[2] = {{handle_, events, 0}, {wakeHandle_, POLLIN, 0}};
    const nfds_t handleCount = wakeHandle_ != -1 ? 2 : 1;
    while (true) {
        if (IsInterrupted()) {
            return WaitResult::Interrupted;
        }
        // Past the deadline this is zero or negative and still allows one look, so a zero timeout
        // can find a ready socket.
        const auto remaining =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(handles, handleCount, ToPollTimeout(remaining));
        if (ready == -1) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return WaitResult::Failed;
        }
        // Tested before readiness because, without an eventfd, Interrupt shuts the connection down
        // and that makes the socket itself look ready.
        if (IsInterrupted()) {
            return WaitResult::Interrupted;
        }
        if (ready == 0) {
            return WaitResult::Timeout;
        }
        // Any bit counts, including POLLERR and POLLHUP, which poll() reports unasked. The caller
        // learns the cause from its next call on the socket.
        if (handles[0].revents != 0) {
            return WaitResult::Ready;
        }
        // Only the wake handle, left over from an interrupt already cleared:
        // drain it and wait on.
        std::uint64_t value = 0;
        // Reading sets the counter back to 0; left readable, it would make every further poll()
        // return at once and the loop spin until the deadline.
        [[maybe_unused]] const ssize_t ignored = ::read(wakeHandle_, &value, sizeof(value));
    }
}

void Ipv4Socket::ClearInterrupt() {
    // Cleared before the drain: an Interrupt landing between the two loses its wake-up but keeps
    // its flag, which WaitFor tests before it polls. The other way round the flag would be wiped
    // and the interrupt lost.
    interrupted_ = false;
    if (wakeHandle_ != -1) {
        std::uint64_t value = 0;
        [[maybe_unused]] const ssize_t ignored = ::read(wakeHandle_, &value, sizeof(value));
    }
}

void Ipv4Socket::Log(Logging::LogLevel level, const std::string& text) const {
    if (logger_) {
        logger_->LogLine(level, Logging::LogCategory::Internal, text);
    }
}

}  // namespace Corvelin::MotionControl::Transport
