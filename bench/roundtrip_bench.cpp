// Request/reply round trips through the whole host side: a feature's command
// writes the request, the stream's reader frames the reply, the module
// dispatches it to the feature, and the command's wait ends. Each figure is
// set against the raw path it stands on; the goal is named beside each.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "processcpu.h"
#include "replyingcontroller.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/qelmodule.h"
#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "protocol/standardqelcommand.h"
#include "transport/datastreams/ipv4datastream.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/ireceivepacket.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace {

using namespace Corvelin::MotionControl;
using Bytes = std::vector<std::byte>;
using namespace std::chrono_literals;

constexpr std::byte ControllerAddress{0x50};
constexpr std::uint16_t StatusRequestId = 0x0480;     // answered by 20 bytes
constexpr std::uint16_t HardwareRequestId = 0x0005;   // answered by 90 bytes
constexpr std::uint16_t NoReplyId = 0x0018;           // answered by nothing

Bytes HeaderRequest(std::uint16_t id) {
    return {std::byte(id & 0xFF), std::byte(id >> 8), std::byte{0x01}, std::byte{0x00}, ControllerAddress,
            std::byte{0x01}};
}

// A data packet from the controller to the host: the 6-byte header and
// `length` - 6 zero bytes.
Bytes DataReply(std::uint16_t id, std::size_t length) {
    Bytes packet(length, std::byte{0});
    packet[0] = std::byte(id & 0xFF);
    packet[1] = std::byte(id >> 8);
    packet[2] = std::byte(length - 6);
    packet[4] = std::byte{0x81};
    packet[5] = ControllerAddress;
    return packet;
}

// The reply each request id gets; ids not listed get none.
const std::map<std::uint16_t, Bytes>& RoundTripReplies() {
    static const std::map<std::uint16_t, Bytes> replies{{StatusRequestId, DataReply(0x0481, 20)},
                                                        {HardwareRequestId, DataReply(0x0006, 90)}};
    return replies;
}

std::uint16_t ReplyIdOf(std::uint16_t requestId) { return requestId == StatusRequestId ? 0x0481 : 0x0006; }

// A feature that asks with a header-only request and accepts the reply:
// the smallest real user of a command's wait.
class AskingFeature : public Devices::Features::DeviceFeature {
public:
    AskingFeature(std::uint16_t requestId, std::shared_ptr<Protocol::Qel::StandardQelCommand> command)
        : DeviceFeature(Devices::FirmwareVersion(), {Devices::QelProcessorKey(ReplyIdOf(requestId), 0)}, command),
          command_(std::move(command)),
          requestId_(requestId) {}
    bool ProcessQelMessage(std::uint16_t, const std::vector<std::byte>&) override { return true; }
    ResultCode Ask(std::chrono::milliseconds wait) {
        return command_->SendHeaderMessageAndWaitForResponse(requestId_, std::byte{0}, wait, *this);
    }
    ResultCode Tell(std::uint16_t id) { return command_->SendHeaderMessage(id, std::byte{0}); }

private:
    const std::shared_ptr<Protocol::Qel::StandardQelCommand> command_;
    const std::uint16_t requestId_;
};

// A module with one feature at the controller's address, channel 0x01.
class BenchModule : public Devices::QelModule,
                    public Transport::PacketFilters::IReceivePacket,
                    public Devices::IGetRemoteAddress,
                    public Devices::IGetRemoteChannel {
public:
    BenchModule(std::uint16_t requestId, std::shared_ptr<Transport::DataStreams::IDataStream> stream)
        : QelModule(nullptr),
          feature_(requestId, std::make_shared<Protocol::Qel::StandardQelCommand>()),
          stream_(std::move(stream)) {
        InitializeModule(ControllerAddress, nullptr, stream_, stream_);
    }
    ~BenchModule() override {
        stream_->UnregisterPacketReceiver(this);
        stream_->UnregisterBytesWrittenHandler(this);
        UnregisterAllNotificationProviders();
        ClearMessageProcessors();
    }
    AskingFeature& Feature() { return feature_; }

    void RegisterQelMessageProcessors() override { RegisterQelMessageProcessor(&feature_); }
    void InitializeDeviceFeatureGroup(Devices::Features::INotificationConsumer&) override {}
    bool GetLogicalChannelNumber(std::int64_t&) override { return false; }
    void ReceivePacket(const std::byte* packet, unsigned length) override { QelModule::ReceivePacket(packet, length); }
    bool GetRemoteAddress(std::byte& address) override { return QelModule::GetRemoteAddress(address); }
    bool GetRemoteChannel(std::byte& channel) override {
        channel = std::byte{0x01};
        return true;
    }

private:
    AskingFeature feature_;
    const std::shared_ptr<Transport::DataStreams::IDataStream> stream_;
};

// Goal: the library's whole path (command, stream write, framing, module
// dispatch, feature, wait) costs at most 3 us per request/reply here, where
// the wire costs nothing; this is the per-message overhead every transport
// pays on top of its own.
void BM_SimulatedCommandRoundTrip(benchmark::State& state) {
    const auto requestId = static_cast<std::uint16_t>(state.range(0));
    auto stream = std::make_shared<Transport::DataStreams::SimulatedDataStream>(
        Transport::PacketFilters::PacketFilterType::HostController,
        std::make_shared<Transport::PacketFilters::PacketFilterFactory>(nullptr),
        Utilities::NamedValues{{"type", "simulated"}, {"", "1"}}, nullptr);
    Bench::ReplyingController controller(*stream, RoundTripReplies());
    stream->RegisterSimulation(&controller, ControllerAddress);
    {
        BenchModule module(requestId, stream);
        for (auto _ : state) {
            if (module.Feature().Ask(1000ms) != ResultCode::Success) {
                state.SkipWithError("no reply");
                break;
            }
        }
    }
    stream->UnregisterSimulation(&controller);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimulatedCommandRoundTrip)->Arg(StatusRequestId)->Arg(HardwareRequestId);

// A controller reduced to a socket on 127.0.0.1 that answers each 6-byte
// request with its canned reply (nothing for ids without one). One
// connection at a time; TCP_NODELAY on its side, so only the host's own
// socket settings decide when a request leaves.
class ReplyServer {
public:
    ReplyServer() : wake_(::eventfd(0, EFD_CLOEXEC)) {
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
    ~ReplyServer() {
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
        Bytes pending;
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
                pending.clear();
                continue;
            }
            if (connection == -1 || handles[2].revents == 0) {
                continue;
            }
            const ssize_t count = ::recv(connection, buffer.data(), buffer.size(), 0);
            if (count <= 0) {
                ::close(connection);
                connection = -1;
                continue;
            }
            pending.insert(pending.end(), buffer.begin(), buffer.begin() + count);
            std::size_t used = 0;
            for (; pending.size() - used >= 6; used += 6) {
                const auto id = static_cast<std::uint16_t>(std::to_integer<unsigned>(pending[used]) |
                                                           (std::to_integer<unsigned>(pending[used + 1]) << 8));
                if (const auto reply = RoundTripReplies().find(id); reply != RoundTripReplies().end()) {
                    ::send(connection, reply->second.data(), reply->second.size(), MSG_NOSIGNAL);
                }
            }
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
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

std::shared_ptr<Transport::DataStreams::Ipv4DataStream> OpenStream(const ReplyServer& server) {
    const Utilities::NamedValues components{{"address", "127.0.0.1"}, {"port", std::to_string(server.Port())}};
    auto stream = std::make_shared<Transport::DataStreams::Ipv4DataStream>(
        Transport::PacketFilters::PacketFilterType::HostController,
        std::make_shared<Transport::PacketFilters::PacketFilterFactory>(nullptr), components, nullptr);
    return stream->IsOpen() ? stream : nullptr;
}

std::size_t ReplyLengthOf(std::uint16_t requestId) { return RoundTripReplies().at(requestId).size(); }

// Runs `exchange` (true when it succeeded) once per iteration through a
// module on an IPv4 stream to a ReplyServer.
template <typename Exchange>
void RunOverTcp(benchmark::State& state, std::uint16_t requestId, Exchange exchange) {
    ReplyServer server;
    const auto stream = OpenStream(server);
    if (!stream) {
        state.SkipWithError("cannot connect to the loopback server");
        return;
    }
    {
        BenchModule module(requestId, stream);
        const ProcessCpuMeter cpu;
        for (auto _ : state) {
            if (!exchange(module.Feature())) {
                state.SkipWithError("no reply");
                break;
            }
        }
        cpu.Report(state);
    }
    state.SetItemsProcessed(state.iterations());
}

// Goal: a request and its reply through a command's wait over loopback TCP
// take at most 1.2x BM_RawThreadedRoundTrip (a client built like the
// library, with its own reader thread) and, as the aim, 1.5x
// BM_RawEchoRoundTrip (the same exchange with blocking socket calls on one
// thread); and cost at most 2x the raw client's process CPU per round trip
// (process_cpu_us, which counts the loopback peer's share too): a wait must
// not burn a core on spinning.
void BM_Ipv4CommandRoundTrip(benchmark::State& state) {
    RunOverTcp(state, static_cast<std::uint16_t>(state.range(0)),
               [](AskingFeature& feature) { return feature.Ask(1000ms) == ResultCode::Success; });
}
BENCHMARK(BM_Ipv4CommandRoundTrip)->Arg(StatusRequestId)->Arg(HardwareRequestId)->UseRealTime();

// Goal: a message that gets no reply, followed at once by a request and its
// reply, costs about one round trip (at most 1.3x BM_Ipv4CommandRoundTrip):
// the request must not wait for the peer to acknowledge the first message
// (the connect sequence, a set followed by a get).
void BM_Ipv4UnansweredThenRoundTrip(benchmark::State& state) {
    RunOverTcp(state, StatusRequestId, [](AskingFeature& feature) {
        return feature.Tell(NoReplyId) == ResultCode::Success && feature.Ask(1000ms) == ResultCode::Success;
    });
}
BENCHMARK(BM_Ipv4UnansweredThenRoundTrip)->UseRealTime();

int ConnectRaw(const ReplyServer& server) {
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
    if (::connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(handle);
        return -1;
    }
    const int on = 1;
    ::setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return handle;
}

// Baseline: blocking send, then blocking receives until the whole reply is
// in, on one thread. The floor of a loopback round trip.
void BM_RawEchoRoundTrip(benchmark::State& state) {
    const auto requestId = static_cast<std::uint16_t>(state.range(0));
    ReplyServer server;
    const int handle = ConnectRaw(server);
    if (handle == -1) {
        state.SkipWithError("cannot connect to the loopback server");
        return;
    }
    const Bytes request = HeaderRequest(requestId);
    Bytes reply(ReplyLengthOf(requestId));
    const ProcessCpuMeter cpu;
    for (auto _ : state) {
        ::send(handle, request.data(), request.size(), MSG_NOSIGNAL);
        std::size_t received = 0;
        while (received < reply.size()) {
            const ssize_t count = ::recv(handle, reply.data() + received, reply.size() - received, 0);
            if (count <= 0) {
                state.SkipWithError("server closed");
                break;
            }
            received += static_cast<std::size_t>(count);
        }
    }
    cpu.Report(state);
    ::close(handle);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawEchoRoundTrip)->Arg(StatusRequestId)->Arg(HardwareRequestId)->UseRealTime();

// Baseline: the caller sends and sleeps on a condition; a reader thread of
// its own waits in poll, receives, and wakes the caller once the whole reply
// is in. What any client with a background reader pays.
void BM_RawThreadedRoundTrip(benchmark::State& state) {
    const auto requestId = static_cast<std::uint16_t>(state.range(0));
    ReplyServer server;
    const int handle = ConnectRaw(server);
    if (handle == -1) {
        state.SkipWithError("cannot connect to the loopback server");
        return;
    }
    const int stop = ::eventfd(0, EFD_CLOEXEC);
    const std::size_t replyLength = ReplyLengthOf(requestId);
    std::mutex mutex;
    std::condition_variable arrived;
    std::uint64_t replies = 0;
    std::thread reader([&] {
        std::array<std::byte, 4096> buffer{};
        std::size_t partial = 0;
        while (true) {
            pollfd handles[2] = {{handle, POLLIN, 0}, {stop, POLLIN, 0}};
            if (::poll(handles, 2, 250) < 0 || handles[1].revents != 0) {
                return;
            }
            if (handles[0].revents == 0) {
                continue;
            }
            const ssize_t count = ::recv(handle, buffer.data(), buffer.size(), 0);
            if (count <= 0) {
                return;
            }
            partial += static_cast<std::size_t>(count);
            if (partial >= replyLength) {
                partial -= replyLength;
                {
                    std::lock_guard lock(mutex);
                    ++replies;
                }
                arrived.notify_one();
            }
        }
    });
    const Bytes request = HeaderRequest(requestId);
    const ProcessCpuMeter cpu;
    for (auto _ : state) {
        std::unique_lock lock(mutex);
        const std::uint64_t before = replies;
        lock.unlock();
        ::send(handle, request.data(), request.size(), MSG_NOSIGNAL);
        lock.lock();
        if (!arrived.wait_for(lock, 1s, [&] { return replies > before; })) {
            state.SkipWithError("no reply");
            break;
        }
    }
    cpu.Report(state);
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(stop, &one, sizeof(one));
    reader.join();
    ::close(stop);
    ::close(handle);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawThreadedRoundTrip)->Arg(StatusRequestId)->Arg(HardwareRequestId)->UseRealTime();

}  // namespace
