#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>

#include "support/hexbytes.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/ireceivepacket.h"

namespace Corvelin::MotionControl::Testing {

// Where scripted controllers (ScriptedController) sit: something that hands
// each packet the host writes to the controller at its destination address
// and carries the controllers' bytes back to the host.
//
// Attach and Detach come from the test's thread; Detach waits until no
// delivery to that controller runs, so it must not be called from inside
// one. WriteToHost may be called from any thread, also from inside a
// delivery.
class ScriptedLink {
public:
    virtual ~ScriptedLink() = default;

    virtual void Attach(Transport::PacketFilters::IReceivePacket* controller, std::byte address) = 0;
    virtual void Detach(Transport::PacketFilters::IReceivePacket* controller) = 0;
    virtual void WriteToHost(const Bytes& bytes) = 0;
};

// The in-process form: the simulated data stream routes and frames itself.
class SimulatedStreamLink final : public ScriptedLink {
public:
    explicit SimulatedStreamLink(std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream)
        : stream_(std::move(stream)) {}

    void Attach(Transport::PacketFilters::IReceivePacket* controller, std::byte address) override {
        stream_->RegisterSimulation(controller, address);
    }
    void Detach(Transport::PacketFilters::IReceivePacket* controller) override {
        stream_->UnregisterSimulation(controller);
    }
    void WriteToHost(const Bytes& bytes) override {
        stream_->WriteSimulatorResponseBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
    }

private:
    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream_;
};

// The byte-stream forms (a pseudo-terminal master, a loopback TCP peer):
// frames the host's bytes into packets (six header bytes, plus the data
// length of bytes 2 and 3 when bit 7 of the destination byte is set) and
// delivers each to the controller at its destination (bit 7 cleared).
// Packets for an address nobody holds are dropped.
class FramingScriptedLink : public ScriptedLink {
public:
    void Attach(Transport::PacketFilters::IReceivePacket* controller, std::byte address) override;
    void Detach(Transport::PacketFilters::IReceivePacket* controller) override;

protected:
    // Called by the subclass's reader with the bytes as they come.
    void Feed(const Bytes& bytes);

private:
    // Held for each delivery; Detach takes it too.
    std::mutex deliveryMutex_;
    std::map<std::byte, Transport::PacketFilters::IReceivePacket*> controllers_;
    Bytes pending_;
};

}  // namespace Corvelin::MotionControl::Testing
