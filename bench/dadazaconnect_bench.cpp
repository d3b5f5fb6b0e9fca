// The connect sequence of a compact brushed servo controller on the
// simulated stream: hardware information, stage identification, end-of-move
// messages, the eleven parameter loads and the status-update start. The
// controller answers on the writing thread, so each figure is the host's own
// cost of the round trips (goal: wire speed, no poll periods).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "replyingcontroller.h"
#include "zorv_qv_native_base.h"
#include "devices/qeldevicefactory.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/ireceivepacket.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace {

using namespace Corvelin::MotionControl;
using Bytes = std::vector<std::byte>;

constexpr std::byte Address{0x50};
constexpr ZORV_OperatingMode ConnectModes = ZORV_OperatingMode_SendEndOfMoveMessages;
// Every step off but the parameter load.
constexpr ZORV_OperatingMode LoadOnlyModes = ZORV_OperatingMode_Expert;

Bytes Reply(std::uint16_t id, std::size_t dataLength) {
    Bytes packet(6 + dataLength, std::byte{0});
    packet[0] = std::byte(id & 0xFF);
    packet[1] = std::byte(id >> 8);
    packet[2] = std::byte(dataLength & 0xFF);
    packet[3] = std::byte(dataLength >> 8);
    packet[4] = std::byte{0x81};
    packet[5] = Address;
    if (dataLength > 2 && id != 0x0006) {
        packet[6] = std::byte{1};  // channel 1
    }
    return packet;
}

ZORV_HardwareInfo Record() {
    ZORV_HardwareInfo info{};
    info.serialNumber = 27000001;
    info.firmwareVersion.majorVersion = 2;
    info.firmwareVersion.interimVersion = 2;
    info.firmwareVersion.minorVersion = 8;
    info.deviceDependentData[10] = 5;  // "GWAQ3"
    return info;
}

// Request id to reply: hardware information and the eleven parameter GETs.
const std::map<std::uint16_t, Bytes>& Replies() {
    static const std::map<std::uint16_t, Bytes> replies = [] {
        std::map<std::uint16_t, Bytes> table;
        Bytes hardware = Reply(0x0006, sizeof(ZORV_HardwareInfo));
        const ZORV_HardwareInfo info = Record();
        std::memcpy(hardware.data() + 6, &info, sizeof(info));
        table.emplace(0x0005, hardware);
        const std::pair<std::uint16_t, std::size_t> loads[] = {
            {0x04A1, 18}, {0x043B, 4},  {0x0441, 12}, {0x0417, 20}, {0x0524, 20}, {0x0521, 34},
            {0x0527, 44}, {0x0424, 14}, {0x0451, 4},  {0x0446, 4},  {0x0414, 12},
        };
        for (const auto& [request, length] : loads) {
            table.emplace(request, Reply(static_cast<std::uint16_t>(request + 1), length + 2));
        }
        return table;
    }();
    return replies;
}

struct Bed {
    Bed()
        : stream(std::make_shared<Transport::DataStreams::SimulatedDataStream>(
              Transport::PacketFilters::PacketFilterType::HostController,
              std::make_shared<Transport::PacketFilters::PacketFilterFactory>(nullptr),
              Utilities::NamedValues{{"type", "simulated"}, {"", "1"}}, nullptr)),
          servo(*stream, Replies()),
          factory(nullptr, nullptr) {
        stream->RegisterSimulation(&servo, Address);
    }
    ~Bed() { stream->UnregisterSimulation(&servo); }

    std::shared_ptr<Devices::IQelDevice> Create() {
        auto info = std::make_shared<ZORV_DeviceInfo>();
        info->deviceType = 8;
        std::memcpy(info->device, "27000001", 8);
        ResultCode result = ResultCode::Fail;
        return factory.Create(info, Address, stream, stream, ConnectModes, std::make_shared<ZORV_HardwareInfo>(Record()),
                              result);
    }

    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream;
    Bench::ReplyingController servo;
    Devices::QelDeviceFactory factory;
};

// Create, connect, destroy: what opening and closing the device costs.
void BM_DadazACreateConnectDestroy(benchmark::State& state) {
    Bed bed;
    for (auto _ : state) {
        auto device = bed.Create();
        if (!device || device->SetOperatingModes(ConnectModes) != ResultCode::Success) {
            state.SkipWithError("connect failed");
            break;
        }
        device.reset();
    }
}
BENCHMARK(BM_DadazACreateConnectDestroy)->Unit(benchmark::kMicrosecond);

// The connect sequence alone on one device (thirteen writes, twelve replies).
void BM_DadazAConnect(benchmark::State& state) {
    Bed bed;
    auto device = bed.Create();
    for (auto _ : state) {
        if (device->SetOperatingModes(ConnectModes) != ResultCode::Success) {
            state.SkipWithError("connect failed");
            break;
        }
    }
}
BENCHMARK(BM_DadazAConnect)->Unit(benchmark::kMicrosecond);

// The eleven parameter round trips alone.
void BM_DadazALoadParameters(benchmark::State& state) {
    Bed bed;
    auto device = bed.Create();
    for (auto _ : state) {
        if (device->SetOperatingModes(LoadOnlyModes & ~static_cast<ZORV_OperatingMode>(
                                                          ZORV_OperatingMode_DoNotLoadParamsOnConnect)) !=
            ResultCode::Success) {
            state.SkipWithError("load failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 11);
}
BENCHMARK(BM_DadazALoadParameters)->Unit(benchmark::kMicrosecond);

}  // namespace
