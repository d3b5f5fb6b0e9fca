/*
 * Exercises Ipv4Socket over real loopback connections: connecting, writing, reading what is
 * pending, closing and being interrupted. The fixture supplies a controller to connect to and a
 * captured log, and most tests take a socket through Create, Configure and ConnectTo before using
 * it. Failures are checked in two places: reads and writes return a ResultCode and an error text,
 * while ConnectTo returns false and its reason is looked for in the log. Where the kernel or
 * another thread decides the timing, tests poll in bounded loops or wait on a condition with a
 * generous limit.
 */
#include "transport/ipv4socket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/loopbackcontroller.h"
#include "support/signal.h"
#include "support/sigpipecounter.h"

namespace Corvelin::MotionControl::Transport {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using Testing::LogCapture;
using Testing::LoopbackController;
using ::testing::HasSubstr;

constexpr std::chrono::microseconds ConnectTimeout = 2s;

// A listener on 127.0.0.1 whose accept queue is full and never drained: a
// further connection attempt gets no answer, so a connect waits out its
// timeout (loopback only, no unreachable address needed).
class FullBacklogListener {
public:
    // Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions return from the
    // function, which a constructor does not allow. A failed step is therefore reported while the
    // remaining steps still run.
    FullBacklogListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Value-initialising leaves sin_port at 0, so bind lets the kernel pick a free port and
        // parallel test runs do not collide.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        // With a backlog of 0 Linux still queues one completed connection. filler_ takes that
        // place, so the queue is full from then on.
        EXPECT_EQ(::listen(listener_, 0), 0);
        // Overwrites address with the port actually bound. It must come before the filler's
        // connect, which reuses the same structure as its destination.
        EXPECT_EQ(::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A blocking connect returns once the kernel has finished the handshake, with no accept
        // needed. When the constructor ends, the place in the queue is already taken.
        EXPECT_EQ(::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }
    // Both descriptors stay open for the object's whole life: closing either one earlier would
    // change how the kernel answers the next connection attempt.
    ~FullBacklogListener() {
        ::close(filler_);
        ::close(listener_);
    }
    int Port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

// GoogleTest builds a new fixture for each test, so log entries, received bytes and connection
// counts start afresh every time.
class Ipv4SocketTest : public ::testing::Test {
protected:
    bool Connect(Ipv4Socket& socket) {
        std::string error;
        // The && chain keeps the order and stops at the first step that fails. The error text is
        // dropped, so a caller sees only false.
        return socket.Create(error) && socket.Configure(error) &&
               socket.ConnectTo("127.0.0.1", controller_.Port(), ConnectTimeout);
    }

    // Waits up to `wait` for the descriptor to be readable, then takes what
    // is pending, as the stream's reader does.
    static ResultCode WaitAndRead(Ipv4Socket& socket, std::byte* buffer, unsigned capacity, std::string& error,
                                  unsigned& count, std::chrono::milliseconds wait = 20ms) {
        pollfd handle{socket.GetHandle(), POLLIN, 0};
        // The poll result is ignored on purpose. After a timeout ReadPending still runs and is
        // expected to give Success with a count of 0, which lets callers simply loop.
        static_cast<void>(::poll(&handle, 1, static_cast<int>(wait.count())));
        return socket.ReadPending(buffer, capacity, error, count);
    }

    std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
    LoopbackController controller_;
};

TEST_F(Ipv4SocketTest, ConnectsWritesAndReadsEverythingPendingAtOnce) {
    Ipv4Socket socket(log_);
    EXPECT_FALSE(socket.IsOpen());
    ASSERT_TRUE(Connect(socket));
    EXPECT_TRUE(socket.IsOpen());
    // The client side of a connect can finish before the controller has accepted, so the test
    // waits for the accept before it relies on that connection.
    ASSERT_TRUE(controller_.WaitForConnections(1, 60s));

    const Bytes request = Hex("05 00 00 00 50 01");
    std::string error;
    unsigned written = 0;
    EXPECT_EQ(socket.WriteBytes(request.data(), static_cast<unsigned>(request.size()), error, written),
              ResultCode::Success);
    EXPECT_EQ(written, request.size());
    // A successful write means the local kernel took the bytes, not that the peer has them, hence
    // the wait before comparing.
    ASSERT_TRUE(controller_.WaitForReceived(request.size(), 60s));
    EXPECT_EQ(controller_.Received(), request);

    // Two packets sent at once arrive with one receive, not byte by byte.
    const Bytes reply = Hex("06 00 00 00 01 50 06 00 00 00 01 50");
    ASSERT_TRUE(controller_.Send(reply));
    std::array<std::byte, 64> buffer{};
    unsigned count = 0;
    // An empty turn is Success with count 0 and costs up to 20 ms, so the loop waits about 800 ms
    // at most. It ends at the first read that brings anything.
    for (int turn = 0; turn < 40 && count == 0; ++turn) {
        ASSERT_EQ(WaitAndRead(socket, buffer.data(), static_cast<unsigned>(buffer.size()), error, count),
                  ResultCode::Success);
    }
    // Only one non-empty read is kept, so all 12 bytes must have come with it; a read of just the
    // first 6 would fail here.
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + count), reply);

    // Nothing pending: the read comes back empty at once.
    EXPECT_EQ(socket.ReadPending(buffer.data(), static_cast<unsigned>(buffer.size()), error, count),
              ResultCode::Success);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(log_->Entries().empty());
}

// The send buffer fills long before a large block is out: the write waits
// for the peer to take the bytes rather than failing, and gives up after its
// limit when the peer takes nothing (a listener that never accepts).
TEST_F(Ipv4SocketTest, AWriteWaitsForAPeerThatReadsAndGivesUpOnOneThatDoesNot) {
    Ipv4Socket socket(log_);
    ASSERT_TRUE(Connect(socket));
    ASSERT_TRUE(controller_.WaitForConnections(1, 60s));
    // Larger than the socket's first send buffer, small enough for a slow
    // (sanitized) reader to take within the limit.
    const Bytes block(1024 * 1024, std::byte{0x5A});
    std::string error;
    unsigned written = 0;
    EXPECT_EQ(socket.WriteBytes(block.data(), static_cast<unsigned>(block.size()), error, written),
              ResultCode::Success)
        << error;
    EXPECT_EQ(written, block.size());
    EXPECT_TRUE(controller_.WaitForReceived(block.size(), 60s));

    // Room in its accept queue, so the connection is made, but nobody ever
    // accepts or reads it.
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    Ipv4Socket stuck(log_);
    ASSERT_TRUE(stuck.Create(error));
    ASSERT_TRUE(stuck.Configure(error));
    // Succeeds without an accept, because the kernel completes the handshake for a connection that
    // fits in the queue.
    ASSERT_TRUE(stuck.ConnectTo("127.0.0.1", ntohs(address.sin_port), ConnectTimeout));
    // The kernel's buffers take a few blocks before the writes must wait.
    ResultCode result = ResultCode::Success;
    auto start = std::chrono::steady_clock::now();
    // Caps the attempt at 64 blocks of 1 MiB, so the loop ends even if the kernel's buffers never
    // fill.
    for (int attempt = 0; attempt < 64 && result == ResultCode::Success; ++attempt) {
        written = 0;
        error.clear();
        // Restarted for each write, so after the loop start belongs to the write that failed and
        // earlier, quick ones do not count towards the limit.
        start = std::chrono::steady_clock::now();
        result = stuck.WriteBytes(block.data(), static_cast<unsigned>(block.size()), error, written);
    }
    EXPECT_EQ(result, ResultCode::TransportError);
    EXPECT_EQ(error, "'send' timeout");
    // Only a lower bound is checked: a loaded machine may take longer, but giving up early would
    // be wrong.
    EXPECT_GE(std::chrono::steady_clock::now() - start, Ipv4Socket::WriteLimit);
    EXPECT_LT(written, block.size());
    stuck.Close();
    ::close(silent);
}

TEST_F(Ipv4SocketTest, ClosedSocket) {
    Ipv4Socket socket(log_);
    const Bytes bytes = Hex("01 02");
    std::string error;
    // A marker value: finding 7 again afterwards shows that a write on a closed socket returns
    // without touching the count.
    unsigned written = 7;
    EXPECT_EQ(socket.WriteBytes(bytes.data(), 2, error, written), ResultCode::TransportClosed);
    EXPECT_EQ(written, 7u);
    EXPECT_TRUE(error.empty());

    std::array<std::byte, 4> buffer{};
    unsigned count = 0;
    // Unlike the write, a read without a descriptor reports a TransportError carrying the EBADF
    // code.
    EXPECT_EQ(socket.ReadPending(buffer.data(), 4, error, count), ResultCode::TransportError);
    EXPECT_EQ(error, "Read failure. 'recv' error code " + std::to_string(EBADF));

    ASSERT_TRUE(Connect(socket));
    socket.Close();
    // The second Close checks that closing twice is harmless and logs nothing.
    socket.Close();
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(Ipv4SocketTest, ZeroBytesSendNothing) {
    Ipv4Socket socket(log_);
    ASSERT_TRUE(Connect(socket));
    std::string error;
    unsigned written = 0;
    EXPECT_EQ(socket.WriteBytes(nullptr, 0, error, written), ResultCode::Success);
    EXPECT_EQ(written, 0u);
    const Bytes marker = Hex("AA");
    // The marker gives the test something to wait for. If the empty write had sent anything, it
    // would stand before AA in the received bytes.
    EXPECT_EQ(socket.WriteBytes(marker.data(), 1, error, written), ResultCode::Success);
    ASSERT_TRUE(controller_.WaitForReceived(1, 60s));
    EXPECT_EQ(controller_.Received(), marker);
}

TEST_F(Ipv4SocketTest, PeerClosingIsAReadFailureAndSendsFailWithoutSigpipe) {
    // Set up before any traffic, so that it covers every send made in the test.
    Testing::SigpipeCounter sigpipes;
    Ipv4Socket socket(log_);
    ASSERT_TRUE(Connect(socket));
    ASSERT_TRUE(controller_.WaitForConnections(1, 60s));
    controller_.CloseConnections();

    std::array<std::byte, 8> buffer{};
    std::string error;
    unsigned count = 0;
    ResultCode result = ResultCode::Success;
    // Reads succeed with nothing until the close reaches this side, so the loop runs until the
    // result changes or 40 turns have passed.
    for (int turn = 0; turn < 40 && result == ResultCode::Success; ++turn) {
        result = WaitAndRead(socket, buffer.data(), static_cast<unsigned>(buffer.size()), error, count);
    }
    EXPECT_EQ(result, ResultCode::TransportError);
    EXPECT_EQ(error, "Read failure. Socket closed");

    // The first send after the close may still be accepted; the peer's
    // answer to it makes the next ones fail.
    const Bytes bytes = Hex("01 02 03 04 05 06");
    result = ResultCode::Success;
    for (int turn = 0; turn < 200 && result == ResultCode::Success; ++turn) {
        error.clear();
        unsigned written = 0;
        result = socket.WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size()), error, written);
        if (result == ResultCode::Success) {
            // Gives the peer's answer time to arrive between sends; 200 turns allow at least a
            // second in total.
            std::this_thread::sleep_for(5ms);
        }
    }
    EXPECT_EQ(result, ResultCode::TransportError);
    // Which of the two codes appears depends on whether the send meets the reset itself or a
    // connection already marked as broken.
    EXPECT_THAT(error, ::testing::AnyOf("'send' error code " + std::to_string(EPIPE),
                                        "'send' error code " + std::to_string(ECONNRESET)));
    EXPECT_EQ(sigpipes.Count(), 0);
}

TEST_F(Ipv4SocketTest, NothingListeningIsLoggedAtInformation) {
    // Read while the controller is still listening, so the test targets a port that has just been
    // given up.
    const int port = controller_.Port();
    controller_.StopListening();
    Ipv4Socket socket(log_);
    std::string error;
    ASSERT_TRUE(socket.Create(error));
    ASSERT_TRUE(socket.Configure(error));
    EXPECT_FALSE(socket.ConnectTo("127.0.0.1", port, ConnectTimeout));
    // Refused at once or after the wait; either way it is never taken for
    // a connection.
    const auto entries = log_->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, Logging::LogLevel::Information);
    EXPECT_EQ(entries[0].category, Logging::LogCategory::Internal);
    EXPECT_THAT(entries[0].text, HasSubstr("127.0.0.1:" + std::to_string(port)));
    EXPECT_THAT(entries[0].text, HasSubstr("'connect' error code " + std::to_string(ECONNREFUSED)));
    // A failed ConnectTo leaves the descriptor open; it does not close the socket on the caller's
    // behalf.
    EXPECT_TRUE(socket.IsOpen());
}

TEST_F(Ipv4SocketTest, NoAnswerWithinTheTimeout) {
    FullBacklogListener listener;
    Ipv4Socket socket(log_);
    std::string error;
    ASSERT_TRUE(socket.Create(error));
    ASSERT_TRUE(socket.Configure(error));
    // Uses 100 ms instead of ConnectTimeout because this test always sits out the whole wait.
    EXPECT_FALSE(socket.ConnectTo("127.0.0.1", listener.Port(), 100ms));
    EXPECT_EQ(log_->Texts(), std::vector<std::string>{"Socket ConnectTo failed. Unable to connect to 127.0.0.1:" +
                                                      std::to_string(listener.Port()) + ". No response (timeout)"});
    EXPECT_EQ(log_->Entries()[0].level, Logging::LogLevel::Information);
    EXPECT_TRUE(socket.IsOpen());
}

TEST_F(Ipv4SocketTest, RefusedBeforeAnyAttempt) {
    struct Case {
        std::string host;
        int port;
        std::string text;
    };
    const Case cases[] = {
        {"no such host!", 40303, "Socket ConnectTo no such host!:40303 failed. 'getaddrinfo' error code "},
        {"127.0.0.1", 0, "Socket ConnectTo 127.0.0.1:0 failed. Port outside 1 to 65535"},
        {"127.0.0.1", 65536, "Socket ConnectTo 127.0.0.1:65536 failed. Port outside 1 to 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + ":" + std::to_string(c.port));
        // The cases share one log, so it is emptied to make the single-entry check apply to the
        // current case alone.
        log_->Clear();
        Ipv4Socket socket(log_);
        std::string error;
        ASSERT_TRUE(socket.Create(error));
        EXPECT_FALSE(socket.ConnectTo(c.host, c.port, ConnectTimeout));
        const auto entries = log_->Entries();
        ASSERT_EQ(entries.size(), 1u);
        // Logged as Error, whereas a refused or unanswered connection attempt is logged as
        // Information.
        EXPECT_EQ(entries[0].level, Logging::LogLevel::Error);
        // Compares only the beginning, since the number that follows the getaddrinfo text depends
        // on the platform.
        EXPECT_THAT(entries[0].text, ::testing::StartsWith(c.text));
    }
    EXPECT_EQ(controller_.ConnectionCount(), 0u);
}

// A reader waits on the interrupt descriptor beside the connection.
TEST_F(Ipv4SocketTest, InterruptWakesAReadersWaitAndAConnectWait) {
    Ipv4Socket reading(log_);
    ASSERT_TRUE(Connect(reading));
    ASSERT_NE(reading.GetInterruptHandle(), -1);
    Testing::Signal readerWoken;
    std::thread reader([&] {
        pollfd handles[2] = {{reading.GetHandle(), POLLIN, 0}, {reading.GetInterruptHandle(), POLLIN, 0}};
        // The connection carries no data, so exactly one descriptor may become ready, and the next
        // check shows it is the interrupt's.
        EXPECT_EQ(::poll(handles, 2, 60000), 1);
        EXPECT_NE(handles[1].revents & POLLIN, 0);
        readerWoken.Set();
    });
    // May run before the reader thread has reached poll. The test passes in either order only if
    // the interrupt stays readable until someone looks.
    reading.Interrupt();
    EXPECT_TRUE(readerWoken.WaitFor(60s));
    reader.join();

    FullBacklogListener listener;
    Ipv4Socket connecting(log_);
    std::string error;
    ASSERT_TRUE(connecting.Create(error));
    ASSERT_TRUE(connecting.Configure(error));
    Testing::Signal connectReturned;
    std::thread connector([&] {
        // With a limit of one hour, returning within the 60 s allowed below can only come from the
        // interrupt.
        EXPECT_FALSE(connecting.ConnectTo("127.0.0.1", listener.Port(), std::chrono::hours(1)));
        connectReturned.Set();
    });
    connecting.Interrupt();
    EXPECT_TRUE(connectReturned.WaitFor(60s));
    connector.join();
    // Being stopped is not a connection failure worth a line.
    EXPECT_TRUE(log_->Entries().empty());

    // A new descriptor starts without the interrupt.
    EXPECT_TRUE(connecting.IsInterrupted());
    // Calling Create again on the same object is what clears the interrupt, so an interrupted
    // socket can be used for a new connection.
    ASSERT_TRUE(connecting.Create(error));
    EXPECT_FALSE(connecting.IsInterrupted());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Transport
