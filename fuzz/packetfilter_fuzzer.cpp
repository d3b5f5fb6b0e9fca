// Feeds arbitrary bytes, cut into arbitrary chunks, to the host-controller
// packet filter and checks what it frames: every packet follows the header's
// length rule, and the packets together are exactly the bytes fed, in order,
// up to a packet still in progress.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "transport/packetfilters/corvelinhostcontrollerpacketfilter.h"

namespace {

using namespace Corvelin::MotionControl::Transport;

class Names : public DataStreams::IGetDataStreamDisplayName, public DataStreams::IGetDataStreamTypeDisplayName {
public:
    std::string GetDataStreamDisplayName() override { return "fuzz"; }
    std::string GetDataStreamTypeDisplayName() override { return "FUZZ"; }
};

class Collector : public PacketFilters::IReceivePacket {
public:
    void ReceivePacket(const std::byte* packet, unsigned length) override {
        if (packet == nullptr || length < 6) {
            std::abort();
        }
        const bool dataFollows = (std::to_integer<unsigned>(packet[4]) & 0x80) != 0;
        const unsigned dataLength = std::to_integer<unsigned>(packet[2]) | (std::to_integer<unsigned>(packet[3]) << 8);
        if (length != (dataFollows ? 6 + dataLength : 6)) {
            std::abort();
        }
        framed.insert(framed.end(), packet, packet + length);
    }
    std::vector<std::byte> framed;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    Names names;
    Collector collector;
    std::vector<std::byte> fed;
    {
        // A window no input outlasts: only framing is exercised.
        PacketFilters::CorvelinHostControllerPacketFilter filter(nullptr, names, names, std::chrono::hours(1));
        filter.RegisterPacketReceiver(&collector);
        while (provider.remaining_bytes() > 0) {
            const std::size_t chunk = provider.ConsumeIntegralInRange<std::size_t>(0, 300);
            const std::vector<std::uint8_t> bytes = provider.ConsumeBytes<std::uint8_t>(chunk);
            const auto* start = reinterpret_cast<const std::byte*>(bytes.data());
            filter.ReceiveBytes(start, static_cast<unsigned>(bytes.size()));
            fed.insert(fed.end(), start, start + bytes.size());
        }
    }
    if (collector.framed.size() > fed.size() ||
        !std::equal(collector.framed.begin(), collector.framed.end(), fed.begin())) {
        std::abort();
    }
    return 0;
}
