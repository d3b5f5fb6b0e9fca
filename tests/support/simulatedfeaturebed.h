#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "simulation/devices/simulatedqeldevicefeaturegroup.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/packetrecorder.h"
#include "support/stubremoteprovider.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/ireceivepacket.h"
#include "transport/packetfilters/packetfilterfactory.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Testing {

// A hardware-information store holding a record the test sets.
class FixedHardwareInfoStore : public Simulation::IHardwareInfoReadOnlyStore {
public:
    ZORV_HardwareInfo GetHardwareInfo() override { return info; }
    ZORV_HardwareInfo info{};
};

// A feature group registering the features a test names (after its
// hardware-information feature), and a receiver that hands what the host
// writes to the group, as a simulated controller does.
class TestSimulatedFeatureGroup : public Transport::PacketFilters::IReceivePacket {
public:
    TestSimulatedFeatureGroup(Simulation::IHardwareInfoReadOnlyStore& store,
                              const std::vector<Simulation::ISimulatedQelDeviceFeature*>& features)
        : hardwareInfo_(store), group_(Listed(hardwareInfo_, features)) {}

    ZORV_HardwareInfo GetHardwareInfo() { return hardwareInfo_.GetHardwareInfo(); }
    void Initialize(Devices::IGetRemoteAddress* remoteAddress, Devices::IGetRemoteChannel* remoteChannel,
                    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
        group_.Initialize(remoteAddress, remoteChannel, stream);
    }
    void ProcessPacket(const std::vector<std::byte>& packet) { group_.ProcessPacket(packet); }
    void ReceivePacket(const std::byte* packet, unsigned length) override {
        ProcessPacket(std::vector<std::byte>(packet, packet + length));
    }

private:
    static std::vector<Simulation::Devices::SimulatedQelDeviceFeatureGroup::Responder> Listed(
        Simulation::ISimulatedQelDeviceFeature& hardwareInfo,
        const std::vector<Simulation::ISimulatedQelDeviceFeature*>& features) {
        std::vector<Simulation::Devices::SimulatedQelDeviceFeatureGroup::Responder> listed{
            {"hardware information", &hardwareInfo}};
        for (auto* feature : features) {
            listed.push_back({"test feature", feature});
        }
        return listed;
    }

    Simulation::Features::SimulatedHardwareInfoDeviceFeature hardwareInfo_;
    Simulation::Devices::SimulatedQelDeviceFeatureGroup group_;
};

// The host side of a simulated stream: what the simulation answers is
// recorded by `host`; the simulation answers to 0x01 on channel 1 unless a
// test changes `remote`.
struct SimulatedFeatureBed {
    SimulatedFeatureBed() { stream->RegisterPacketReceiver(&host); }
    ~SimulatedFeatureBed() { stream->UnregisterPacketReceiver(&host); }
    SimulatedFeatureBed(const SimulatedFeatureBed&) = delete;
    SimulatedFeatureBed& operator=(const SimulatedFeatureBed&) = delete;

    // Connects the group as a controller at `address` would be.
    void Connect(TestSimulatedFeatureGroup& group, std::byte address) {
        group.Initialize(&remote, &remote, stream);
        stream->RegisterSimulation(&group, address);
    }
    void Disconnect(TestSimulatedFeatureGroup& group) { stream->UnregisterSimulation(&group); }

    // Writes the packet (hex text) as the host and gives back, as hex text,
    // what the simulation answered before the write returned.
    std::vector<std::string> Write(const char* packet) {
        const Bytes bytes = Hex(packet);
        const std::size_t before = host.Count();
        EXPECT_EQ(stream->WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size())), ResultCode::Success);
        return Since(before);
    }
    // What the host has received since it had `before` packets.
    std::vector<std::string> Since(std::size_t before) const {
        std::vector<std::string> out;
        const auto packets = host.Packets();
        for (std::size_t i = before; i < packets.size(); ++i) {
            out.push_back(ToHex(packets[i]));
        }
        return out;
    }

    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream =
        std::make_shared<Transport::DataStreams::SimulatedDataStream>(
            Transport::PacketFilters::PacketFilterType::HostController,
            std::make_shared<Transport::PacketFilters::PacketFilterFactory>(log),
            Utilities::NamedValues{{"", "42"}, {"type", "simulated"}}, log);
    PacketRecorder host;
    StubRemoteProvider remote{std::byte{0x01}, std::byte{0x01}};
};

}  // namespace Corvelin::MotionControl::Testing
