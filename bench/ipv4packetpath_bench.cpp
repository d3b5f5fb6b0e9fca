#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "transport/datastreams/ipv4datastream.h"
#include "transport/packetfilters/ireceivepacket.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace {

using namespace Corvelin::MotionControl;

// A controller reduced to a raw socket echo on 127.0.0.1: every byte it
// receives goes straight back, so a request packet comes back as a reply
// packet of the same framing. One connection at a time.
class EchoServer {
public:
    EchoServer() : wake_(::eventfd(0, EFD_CLOEXEC)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~EchoServer() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wake_, &one, sizeof(one));
        thread_.join();
        ::close(listener_);
        ::close(wake_);
    }
    int Port() const { return port_; }

private:
    void Run() {
        int connection = -1;
        std::array<std::byte, 4096> buffer{};
        while (true) {
            std::vector<pollfd> handles{{wake_, POLLIN, 0}, {listener_, POLLIN, 0}};
            if (connection != -1) {
                handles.push_back({connection, POLLIN, 0});
            }
            if (::poll(handles.data(), handles.size(), -1) <= 0) {
                continue;
            }
            if (handles[0].revents != 0) {
                break;
            }
            if (handles[1].revents != 0) {
                if (connection != -1) {
                    ::close(connection);
                }
                connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                const int on = 1;
                ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
                continue;
            }
            if (connection != -1 && handles[2].revents != 0) {
                const ssize_t count = ::recv(connection, buffer.data(), buffer.size(), 0);
                if (count <= 0 || ::send(connection, buffer.data(), static_cast<std::size_t>(count), MSG_NOSIGNAL) != count) {
                    ::close(connection);
                    connection = -1;
                }
            }
        }
        if (connection != -1) {
            ::close(connection);
        }
    }

    int wake_ = -1;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// Stands in for a device module: counts the packets the filter hands over
// and wakes the sender waiting for its reply.
class ReplyCounter : public Transport::PacketFilters::IReceivePacket {
public:
    void ReceivePacket(const std::byte* /*packet*/, unsigned /*length*/) override {
        count.fetch_add(1);
        count.notify_one();
    }
    std::atomic<std::uint64_t> count{0};
};

// "HCMSG_HW_REQ_INFO" to a controller at 0x50: a header-only request, echoed
// as a header-only reply.
const std::array<std::byte, 6> Request{std::byte{0x05}, std::byte{0x00}, std::byte{0x00},
                                       std::byte{0x00}, std::byte{0x50}, std::byte{0x01}};

// One request written through the IPv4 data stream and its reply read by the
// stream's reader, framed by the packet filter and handed to a receiver:
// the whole host-side packet path over loopback TCP. No logger, so the
// figure is the path's own cost.
void BM_Ipv4DataStreamRoundTrip(benchmark::State& state) {
    EchoServer echo;
    const Utilities::NamedValues components{{"address", "127.0.0.1"}, {"port", std::to_string(echo.Port())}};
    Transport::DataStreams::Ipv4DataStream stream(
        Transport::PacketFilters::PacketFilterType::HostController,
        std::make_shared<Transport::PacketFilters::PacketFilterFactory>(nullptr), components, nullptr);
    if (!stream.IsOpen()) {
        state.SkipWithError("cannot connect to the loopback echo");
        return;
    }
    ReplyCounter replies;
    stream.RegisterPacketReceiver(&replies);
    for (auto _ : state) {
        const std::uint64_t before = replies.count.load();
        if (stream.WriteBytes(Request.data(), static_cast<unsigned>(Request.size())) !=
            ResultCode::Success) {
            state.SkipWithError("write failed");
            break;
        }
        replies.count.wait(before);
    }
    stream.UnregisterPacketReceiver(&replies);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Ipv4DataStreamRoundTrip)->UseRealTime();

// The same round trip with plain blocking socket calls: the floor the
// stream's path is measured against.
void BM_RawSocketRoundTrip(benchmark::State& state) {
    EchoServer echo;
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(echo.Port()));
    if (::connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(handle);
        state.SkipWithError("cannot connect to the loopback echo");
        return;
    }
    std::array<std::byte, Request.size()> reply{};
    for (auto _ : state) {
        ::send(handle, Request.data(), Request.size(), MSG_NOSIGNAL);
        std::size_t received = 0;
        while (received < reply.size()) {
            const ssize_t count = ::recv(handle, reply.data() + received, reply.size() - received, 0);
            if (count <= 0) {
                state.SkipWithError("echo closed");
                break;
            }
            received += static_cast<std::size_t>(count);
        }
    }
    ::close(handle);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSocketRoundTrip)->UseRealTime();

}  // namespace
