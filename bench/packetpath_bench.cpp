// The packet path: bytes framed into packets by the host-controller filter.
// Request/reply round trips are in roundtrip_bench.cpp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "loggingstack.h"
#include "transport/datastreams/igetdatastreamdisplayname.h"
#include "transport/datastreams/igetdatastreamtypedisplayname.h"
#include "transport/packetfilters/corvelinhostcontrollerpacketfilter.h"
#include "transport/packetfilters/ireceivepacket.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace {

using namespace Corvelin::MotionControl;
using Transport::PacketFilters::IReceivePacket;

class Names : public Transport::DataStreams::IGetDataStreamDisplayName,
              public Transport::DataStreams::IGetDataStreamTypeDisplayName {
public:
    std::string GetDataStreamDisplayName() override { return "bench"; }
    std::string GetDataStreamTypeDisplayName() override { return "BENCH"; }
};

class CountingReceiver : public IReceivePacket {
public:
    void ReceivePacket(const std::byte*, unsigned length) override {
        ++packets;
        bytes += length;
    }
    std::size_t packets = 0;
    std::size_t bytes = 0;
};

// A hardware-information reply: a data packet of 6 + 84 bytes.
std::vector<std::byte> HardwareInfoReply() {
    std::vector<std::byte> packet(90, std::byte{0});
    packet[0] = std::byte{0x06};
    packet[2] = std::byte{84};
    packet[4] = std::byte{0x81};
    packet[5] = std::byte{0x50};
    return packet;
}

enum class LogSetup { None, Default, NoCommunicationOutput };

// Feeds a stream of alternating header-only and data packets to the filter in
// chunks of state.range(0) bytes, as a reader would hand them over; measures
// the cost the reader thread pays per byte.
//
// Goal: >= 100 MB/s at every chunk size (1, 16 and 4096 bytes), with no
// logger, with the default logging stack (packets logged to the file: the
// reader only queues the bytes, the logging worker formats them later) and
// with a stack whose outputs take no Communication lines (nothing built).
// The runs with a logging stack are of fixed length. With the default
// stack, each round logs a line per packet, and once a backlog's worth is
// queued (which wakes the worker) the reader waits, untimed, until the
// file has them: the queue never overflows, every line is written
// (left_out: 0). The lines of the last rounds are written when the stack
// stops, outside the measurement.
void BM_FramePackets(benchmark::State& state, LogSetup logging) {
    std::unique_ptr<ZorvBench::LoggingStack> stack;
    if (logging == LogSetup::Default) {
        stack = std::make_unique<ZorvBench::LoggingStack>("");
    } else if (logging == LogSetup::NoCommunicationOutput) {
        stack = std::make_unique<ZorvBench::LoggingStack>("logging.fileOutput.level=Warning");
    }
    Names names;
    Transport::PacketFilters::CorvelinHostControllerPacketFilter filter(stack ? stack->Logger() : nullptr, names,
                                                                        names);
    CountingReceiver receiver;
    filter.RegisterPacketReceiver(&receiver);

    std::vector<std::byte> wire;
    const std::vector<std::byte> header = {std::byte{0x44}, std::byte{0x04}, std::byte{0x01},
                                           std::byte{0x00}, std::byte{0x01}, std::byte{0x50}};
    const std::vector<std::byte> data = HardwareInfoReply();
    for (int i = 0; i < 64; ++i) {
        wire.insert(wire.end(), header.begin(), header.end());
        wire.insert(wire.end(), data.begin(), data.end());
    }
    const auto chunk = static_cast<std::size_t>(state.range(0));
    // Rounds of 128 packets (and lines) that make a backlog.
    constexpr std::size_t BacklogRounds = Logging::LoggingManager::BacklogLines / 128;
    std::size_t rounds = 0;
    for (auto _ : state) {
        for (std::size_t offset = 0; offset < wire.size(); offset += chunk) {
            const std::size_t count = std::min(chunk, wire.size() - offset);
            filter.ReceiveBytes(wire.data() + offset, static_cast<unsigned>(count));
        }
        if (logging == LogSetup::Default && ++rounds % BacklogRounds == 0) {
            state.PauseTiming();
            const bool written = stack->WaitForFileLines(receiver.packets);
            state.ResumeTiming();
            if (!written) {
                state.SkipWithError("the file did not get the packets' lines");
                break;
            }
        }
    }
    filter.UnregisterPacketReceiver(&receiver);
    if (receiver.packets != static_cast<std::size_t>(state.iterations()) * 128) {
        state.SkipWithError("a packet went missing");
    }
    if (stack) {
        stack->Stop();
        state.counters["left_out"] = static_cast<double>(stack->LeftOutLines());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(wire.size()));
    state.counters["packets/s"] =
        benchmark::Counter(static_cast<double>(receiver.packets), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_FramePackets, NoLogger, LogSetup::None)->Arg(1)->Arg(16)->Arg(4096);
// 500 rounds of 128 packets: 64,000 log lines.
BENCHMARK_CAPTURE(BM_FramePackets, DefaultLogging, LogSetup::Default)->Arg(1)->Arg(16)->Arg(4096)->Iterations(500);
BENCHMARK_CAPTURE(BM_FramePackets, NoCommunicationOutput, LogSetup::NoCommunicationOutput)
    ->Arg(1)
    ->Arg(16)
    ->Arg(4096)
    ->Iterations(500);

// The baseline: the least a framer can do (a header array, a length, a
// buffer sized once per packet, one call per packet), on the same bytes in
// the same chunks, with no watchdog, no logging and no callbacks.
void BM_FramePacketsBaseline(benchmark::State& state) {
    std::vector<std::byte> wire;
    const std::vector<std::byte> header = {std::byte{0x44}, std::byte{0x04}, std::byte{0x01},
                                           std::byte{0x00}, std::byte{0x01}, std::byte{0x50}};
    const std::vector<std::byte> data = HardwareInfoReply();
    for (int i = 0; i < 64; ++i) {
        wire.insert(wire.end(), header.begin(), header.end());
        wire.insert(wire.end(), data.begin(), data.end());
    }
    std::byte head[6]{};
    std::vector<std::byte> packet;
    std::size_t received = 0;
    std::size_t length = 0;
    CountingReceiver receiver;
    const auto feed = [&](const std::byte* bytes, std::size_t count) {
        for (const std::byte* end = bytes + count; bytes != end; ++bytes) {
            if (length == 0) {
                head[received++] = *bytes;
                if (received < 6) {
                    continue;
                }
                length = 6;
                if ((head[4] & std::byte{0x80}) != std::byte{0}) {
                    length += std::to_integer<std::size_t>(head[2]) | (std::to_integer<std::size_t>(head[3]) << 8U);
                }
                packet.resize(length);
                std::copy(head, head + 6, packet.begin());
            } else {
                packet[received++] = *bytes;
            }
            if (received == length) {
                receiver.ReceivePacket(packet.data(), static_cast<unsigned>(length));
                received = 0;
                length = 0;
            }
        }
    };
    const auto chunk = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        for (std::size_t offset = 0; offset < wire.size(); offset += chunk) {
            feed(wire.data() + offset, std::min(chunk, wire.size() - offset));
        }
        benchmark::DoNotOptimize(receiver.packets);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(wire.size()));
}
BENCHMARK(BM_FramePacketsBaseline)->Arg(1)->Arg(16)->Arg(4096);

}  // namespace
