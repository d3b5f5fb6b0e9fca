// An inertial motor channel's status update through its status feature: an
// update that repeats the stored status (the common case while a channel
// stands still, which must allocate nothing) beside one that toggles a bit
// each time (items updated, notifications raised). Both acknowledge.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/statusitemstore.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusdevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusstore.h"
#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "protocol/standardqelcommand.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace {

using namespace Corvelin::MotionControl;
namespace Pzim = Devices::Features::PiezoInertialMotor;

// One object answers both interfaces, so the feature gets the same instance for its address and
// its channel. Both answers are fixed and have to match the bytes InertialBenchUpdate writes: 0x50
// at offset 5 and channel 0x01 at offset 20.
class InertialBenchAddress : public Devices::IGetRemoteAddress, public Devices::IGetRemoteChannel {
public:
    bool GetRemoteAddress(std::byte& address) override {
        address = std::byte{0x50};
        return true;
    }
    bool GetRemoteChannel(std::byte& channel) override {
        channel = std::byte{0x01};
        return true;
    }
};

// 34 bytes: the header, a block of channel 2, then the channel's own block
// with `bits`.
std::vector<std::byte> InertialBenchUpdate(std::uint32_t bits) {
    std::vector<std::byte> packet(34, std::byte{0});
    packet[0] = std::byte{0xE1};
    packet[1] = std::byte{0x08};
    // The length of what follows the 6-byte header: two blocks of 14 bytes, at offsets 6 and 20,
    // so 6 + 28 = 34.
    packet[2] = std::byte{28};
    packet[4] = std::byte{0x81};
    packet[5] = std::byte{0x50};
    packet[6] = std::byte{0x02};
    packet[20] = std::byte{0x01};
    for (std::size_t i = 0; i < 4; ++i) {
        // Least significant byte first, into the last four bytes of the second block: 0xA0000000
        // leaves bytes 30 to 32 zero and puts 0xA0 in byte 33.
        packet[30 + i] = static_cast<std::byte>((bits >> (8U * i)) & 0xFFU);
    }
    return packet;
}

// Shared body of both benchmarks, so that they differ only in which packet each iteration passes
// in.
void RunInertialStatus(benchmark::State& state, bool toggle) {
    auto stream = std::make_shared<Transport::DataStreams::SimulatedDataStream>(
        Transport::PacketFilters::PacketFilterType::HostController,
        std::make_shared<Transport::PacketFilters::PacketFilterFactory>(nullptr),
        Utilities::NamedValues{{"type", "simulated"}, {"", "1"}}, nullptr);
    // The address and the store are handed to the feature as plain pointers, so they are declared
    // before it and outlive it.
    InertialBenchAddress address;
    Pzim::PiezoInertialMotorStatusStore store(
        std::make_shared<Devices::Features::StatusItemStore>(),
        {ZORV_StatusItemId_Position, ZORV_StatusItemId_Active, ZORV_StatusItemId_Enabled});
    Pzim::PiezoInertialMotorStatusDeviceFeature feature(Devices::FirmwareVersion(), &store,
                                                        std::make_shared<Protocol::Qel::StandardQelCommand>());
    feature.InitializeQelMessageProcessor(nullptr, &address, &address, stream);
    // Both packets are built ahead of the loop, which keeps their allocation out of the timing.
    // They differ only in bit 29 (0x20000000).
    const std::vector<std::byte> on = InertialBenchUpdate(0xA0000000U);
    const std::vector<std::byte> off = InertialBenchUpdate(0x80000000U);
    bool odd = false;
    for (auto _ : state) {
        // Groups as (toggle && odd) ? off : on. Toggling gives on, off, on and so forth; otherwise
        // each iteration sends `on`.
        const bool taken = feature.ProcessQelMessage(0x08E1, toggle && odd ? off : on);
        benchmark::DoNotOptimize(taken);
        odd = !odd;
    }
}

void BM_InertialStatusUnchanged(benchmark::State& state) { RunInertialStatus(state, false); }
void BM_InertialStatusToggled(benchmark::State& state) { RunInertialStatus(state, true); }

BENCHMARK(BM_InertialStatusUnchanged);
BENCHMARK(BM_InertialStatusToggled);

}  // namespace
