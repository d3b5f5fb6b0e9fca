#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Corvelin::MotionControl::Testing {

// A fake controller at the far end of a TCP connection on a loopback
// address (127.0.0.1 unless given): it listens on the port given or, by
// default, one the system chooses, accepts every connection, records
// every byte it receives (in arrival order, over all connections) and can
// send bytes, close or reset its connections and stop or resume listening.
// One background thread does the accepting and reading; every wait a test
// makes is on a condition with a timeout.
class LoopbackController {
public:
    using Bytes = std::vector<std::byte>;

    // Listens at once on `address` (dotted 127.x.y.z) and `port` (0: the
    // system chooses); a controller that cannot listen fails the running
    // test (Port() is then 0). Several controllers may share a port on
    // different addresses, as controllers on a network share theirs.
    explicit LoopbackController(std::string address = "127.0.0.1", std::uint16_t port = 0);
    ~LoopbackController();

    LoopbackController(const LoopbackController&) = delete;
    LoopbackController& operator=(const LoopbackController&) = delete;

    std::uint16_t Port() const { return port_; }
    const std::string& Address() const { return address_; }
    // "<address>:<port>", a transport string for this controller.
    std::string Endpoint() const;

    // Connections accepted so far, and those still open.
    std::size_t ConnectionCount() const;
    std::size_t OpenConnectionCount() const;
    bool WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) const;
    // Connections whose peer has closed its end (read end of stream).
    std::size_t PeerClosedCount() const;
    bool WaitForPeerClosed(std::size_t count, std::chrono::milliseconds timeout) const;

    // Runs `hook` on the background thread with every chunk of bytes as it
    // arrives (after it is recorded), outside the controller's lock, so the
    // hook may Send. Replacing or clearing it waits for a running call to
    // end; the hook must not set itself.
    void SetReceiveHook(std::function<void(const Bytes&)> hook);

    Bytes Received() const;
    bool WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
    void ClearReceived();

    // Sends to the newest open connection with one send call; false when
    // there is none or the send fails.
    bool Send(const Bytes& bytes);
    // Orderly close (the peer reads end of stream) of every open connection;
    // also from inside the receive hook.
    void CloseConnections();
    // Abortive close (the peer sees a reset) of every open connection.
    void ResetConnections();

    // Leaves what the host sends unread, on every connection, until
    // ResumeReading: the host's writes then fill the connection and wait.
    // Requests (closes, resets) are still carried out meanwhile.
    void HoldReading();
    void ResumeReading();
    // Waits until bytes have come, and stay unread, while reading is held.
    bool WaitForUnreadBytes(std::chrono::milliseconds timeout) const;

    // Closes the listening socket: connection attempts are refused.
    void StopListening();
    // Listens again on the same port; false when the port cannot be had.
    bool StartListening();

private:
    enum class Request { None, CloseConnections, ResetConnections, StopListening };

    void Run();
    bool Listen(std::uint16_t port);
    void Wake();
    // Descriptors are closed only on the background thread, between polls:
    // a socket closed while another thread polls it lives on until that poll
    // returns, which would hold back the close the peer is meant to see.
    void Perform(Request request);
    void HandleRequestLocked();
    void CloseConnectionLocked(std::size_t index, bool reset);

    // Held while the hook runs.
    std::mutex hookMutex_;
    std::function<void(const Bytes&)> hook_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int listenHandle_ = -1;
    std::vector<int> connections_;
    std::size_t accepted_ = 0;
    std::size_t peerClosed_ = 0;
    Bytes received_;
    bool stopping_ = false;
    Request request_ = Request::None;
    bool holding_ = false;
    // While holding: bytes came; the connections are polled no more.
    bool unread_ = false;

    const std::string address_;
    std::uint16_t port_ = 0;
    int wakeHandle_ = -1;
    std::thread thread_;
};

}  // namespace Corvelin::MotionControl::Testing
