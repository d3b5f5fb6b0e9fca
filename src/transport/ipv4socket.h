#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "utilities/resultcode.h"
#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Transport {

// One non-blocking TCP connection over IPv4 with the few operations the
// streams and Ethernet discovery need: create, switch to non-blocking mode,
// connect within a timeout, send a block completely, receive what is pending
// with a short wait, and close. Failures come back as a text (and, for
// transfers, a ResultCode); connection problems are also logged.
//
// Calling order: Create, Configure, ConnectTo, then any number of WriteBytes
// and ReadPending (one thread may write while another reads), then Close. The
// socket holds no lock: its owner closes it only after the reading thread has
// stopped, and keeps writes and Close apart.
//
// Waits use poll(). Every wait also watches an interrupt: Interrupt() wakes a
// pending connect or write wait at once (from any thread), and makes the
// interrupt descriptor readable, until the next Create, so a stream can stop
// its reader (which waits on that descriptor) or a reconnect attempt without
// waiting out a timeout. Sends use MSG_NOSIGNAL: a peer that
// has gone away gives a send error, never SIGPIPE.
class Ipv4Socket {
public:
    // How long a reader waits per turn (GetReadWait) before it looks at
    // its stop again.
    static constexpr std::chrono::microseconds DefaultReadWait{250'000};

    // A closed socket; readWait: GetReadWait's (a test shows a long one
    // ended by Interrupt).
    explicit Ipv4Socket(std::shared_ptr<Logging::IAddTextToLog> logger,
                        std::chrono::microseconds readWait = DefaultReadWait);
    // Closes the socket.
    virtual ~Ipv4Socket();

    Ipv4Socket(const Ipv4Socket&) = delete;
    Ipv4Socket& operator=(const Ipv4Socket&) = delete;

    // A new TCP socket (closing one still open first) and a cleared
    // interrupt. False with "'socket' error code <errno>)".
    bool Create(std::string& error);

    // Switches the socket to non-blocking mode and turns off Nagle's rule
    // (TCP_NODELAY), so every packet leaves when it is written. False with
    // "'ioctl' error code <errno>)" or "'setsockopt' error code <errno>)".
    bool Configure(std::string& error);

    // Resolves host (IPv4 only) and connects to the first address that
    // answers within timeout. A connection counts only when the socket's
    // pending error is clear after the wait, so a refused connection is never
    // reported as made. A failed lookup or a port outside 1..65535 is logged
    // at Error; failed attempts at Information ("Socket ConnectTo failed.
    // Unable to connect to <host>:<port>. <reason>"). An interrupted attempt
    // is not logged. The socket stays open when the connection fails.
    bool ConnectTo(const std::string& host, int port, std::chrono::microseconds timeout);

    // Waits for the pending connect to finish: false with "No response
    // (timeout)", "'connect' error code <n>" (the connection failed), a poll
    // error or, when interrupted, "Interrupted".
    bool WaitForConnect(std::chrono::microseconds timeout, std::string& error);

    // Sends count bytes from bytes, continuing after partial sends and
    // waiting while the send buffer is full, for WriteLimit in all; written
    // (set to 0 by the caller) counts the bytes sent. 16 when closed (nothing
    // else happens); 15 with "'send' error code <errno>" when a send fails,
    // with "'send' timeout" when the peer has not taken the bytes within
    // the limit, with "Interrupted" after Interrupt (a Close on another
    // thread), or with a poll error. Never blocks in the send itself, even
    // on a socket left in blocking mode.
    ResultCode WriteBytes(const std::byte* bytes, unsigned count, std::string& error, unsigned& written);

    // The longest a WriteBytes waits for a peer that does not read.
    static constexpr std::chrono::milliseconds WriteLimit{2000};

    // Receives what is pending, up to capacity bytes, with one call, without
    // waiting: count 0 with result 0 means nothing was pending. 15 with
    // "Read failure. Socket closed" when the peer has closed the connection,
    // or "Read failure. " and the failing call's text otherwise (a closed
    // socket fails like a bad descriptor).
    ResultCode ReadPending(std::byte* buffer, unsigned capacity, std::string& error, unsigned& count);

    // The wait a reader makes per turn; the descriptor (-1 when closed);
    // the descriptor readable while interrupted (-1 when none could be
    // had), for a reader that waits on its own.
    std::chrono::microseconds GetReadWait() const { return readWait_; }
    int GetHandle() const { return handle_; }
    int GetInterruptHandle() const { return wakeHandle_; }

    // Closes the descriptor; nothing when closed. A failing close is logged
    // and the socket counts as closed anyway.
    void Close();

    // Ends the connection both ways (the peer sees it closed) and keeps the
    // descriptor, which a wait on another thread may still be using, until
    // Close. Nothing when closed. Not at the same time as Create or Close.
    void Disconnect();

    bool IsOpen() const;

    // Wakes a pending connect or read wait at once, and every later one until
    // the next Create. Safe from any thread.
    void Interrupt();
    bool IsInterrupted() const;

    // The calling thread's errno.
    int GetLastError() const;

    // Logs text at Error, then closes.
    void ReportErrorAndClose(std::string& text);

private:
    enum class WaitResult { Ready, Timeout, Interrupted, Failed };

    // Polls the socket for events and the interrupt, restarting after
    // signals until the timeout has passed.
    WaitResult WaitFor(short events, std::chrono::microseconds timeout, int& error) const;
    void ClearInterrupt();
    void Log(Logging::LogLevel level, const std::string& text) const;

    const int protocol_ = 0;
    const std::chrono::microseconds readWait_;
    int nonBlockingSwitch_ = 1;
    const int noDelaySwitch_ = 1;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    std::atomic<int> handle_{-1};

    // An eventfd that stays readable while interrupted.
    int wakeHandle_ = -1;
    std::atomic<bool> interrupted_{false};
};

}  // namespace Corvelin::MotionControl::Transport
