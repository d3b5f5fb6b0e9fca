// Probing a data stream for a controller: the discovery probe is built, asks
// the single-unit address for its hardware information, identifies the
// answer and says goodbye. What a probe of an answering controller costs is
// the wire's round trip and the probe's own set-up, never a polling period.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "devices/qeldevicefactory.h"
#include "discovery/qeldevicediscovery.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/ireceivepacket.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace {

using namespace Corvelin::MotionControl;
using Bytes = std::vector<std::byte>;

// The compact DC servo 27000123 at 0x50: answers the hardware-information
// request on the writing thread, before the write returns, and ignores the
// disconnect message.
class AnsweringServo : public Transport::PacketFilters::IReceivePacket {
public:
    explicit AnsweringServo(Transport::DataStreams::SimulatedDataStream& stream) : stream_(stream) {
        ZORV_HardwareInfo info;
        std::memset(&info, 0, sizeof(info));
        info.serialNumber = 27000123;
        std::memcpy(info.partNumber, "TDC001", 6);
        const Bytes header{std::byte{0x06}, std::byte{0x00}, std::byte{sizeof(info)}, std::byte{0x00},
                           std::byte{0x81}, std::byte{0x50}};
        reply_.resize(header.size() + sizeof(info));
        std::memcpy(reply_.data(), header.data(), header.size());
        std::memcpy(reply_.data() + header.size(), &info, sizeof(info));
    }
    void ReceivePacket(const std::byte* packet, unsigned length) override {
        if (length >= 2 && packet[0] == std::byte{0x05} && packet[1] == std::byte{0x00}) {
            stream_.WriteSimulatorResponseBytes(reply_.data(), static_cast<unsigned>(reply_.size()));
        }
    }

private:
    Transport::DataStreams::SimulatedDataStream& stream_;
    Bytes reply_;
};

// Goal: one probe of an answering controller on the simulated stream (no
// wire at all) costs well under 100 us: the probe's construction, one
// request and reply, the identification and the disconnect message, and
// nothing of the 50 ms a polled reply wait would add.
void BM_ProbeAnsweringController(benchmark::State& state) {
    auto stream = std::make_shared<Transport::DataStreams::SimulatedDataStream>(
        Transport::PacketFilters::PacketFilterType::HostController,
        std::make_shared<Transport::PacketFilters::PacketFilterFactory>(nullptr),
        Utilities::NamedValues{{"type", "simulated"}, {"", "27000123"}}, nullptr);
    AnsweringServo servo(*stream);
    stream->RegisterSimulation(&servo, std::byte{0x50});
    Discovery::QelDeviceDiscovery discovery(nullptr, std::make_shared<Devices::QelDeviceFactory>(nullptr, nullptr));
    for (auto _ : state) {
        std::vector<std::shared_ptr<Discovery::IAvailableDevice>> devices;
        discovery.DiscoverDevices(stream, devices, false, nullptr);
        if (devices.size() != 1) {
            state.SkipWithError("the controller was not found");
            break;
        }
        benchmark::DoNotOptimize(devices);
    }
    stream->UnregisterSimulation(&servo);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProbeAnsweringController);

}  // namespace
