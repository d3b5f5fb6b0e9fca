#include "simulation/devices/simulatedqeldevice.h"

#include <algorithm>

#include "simulation/devices/simulateddevicerelease.h"
#include "threading/deferredcallbacks.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

constexpr std::byte HostAddress{0x01};

// Keeps `held` alive until this thread has let go of its locks: while the
// thread holds callbacks back, the reference waits in their queue and is
// dropped when the queue runs, with no lock held; else it is dropped here.
void KeepAliveUntilLocksReleased(std::shared_ptr<void> held) {
    if (Threading::DeferredCallbacks::IsHoldingBack()) {
        Threading::DeferredCallbacks::Run([held = std::move(held)]() noexcept {});
    }
}

}  // namespace

SimulatedQelDevice::SimulatedQelDevice(std::uint32_t serialNumber, std::byte address, std::byte channel,
                                       SimulatedLogicalChildren children)
    : serialNumber_(serialNumber), address_(address), channel_(channel), children_(std::move(children)) {}

// Make's deleter has disconnected already; this covers a controller built
// some other way, as far as it still can.
SimulatedQelDevice::~SimulatedQelDevice() { Disconnect(); }

void SimulatedQelDevice::SetDataStream(std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    if (!stream) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        std::erase_if(streams_, [](const auto& joined) { return joined.expired(); });
        const bool known = std::any_of(streams_.begin(), streams_.end(),
                                       [&](const auto& joined) { return joined.lock() == stream; });
        if (!known) {
            streams_.push_back(stream);
        }
    }
    stream->RegisterSimulation(this, address_);
    InitializeDeviceFeatures(this, this, std::move(stream));
}

void SimulatedQelDevice::ReceivePacket(const std::byte* data, unsigned length) {
    // Held for the delivery: an owner letting go meanwhile (a reply's
    // callback removing this simulation) frees the controller afterwards.
    auto self = weak_from_this().lock();
    if (!self || (data == nullptr && length != 0)) {
        return;
    }
    std::shared_ptr<void> held = SimulatedDeviceRelease::Hold(std::move(self));
    ProcessPacket(std::vector<std::byte>(data, data + length));
    // Were this the last owner, the controller would be freed here, inside
    // the tick or write that delivered the packet, whose locks its tickers'
    // removal waits for.
    KeepAliveUntilLocksReleased(std::move(held));
}

bool SimulatedQelDevice::GetAddress(std::byte& address) {
    address = address_;
    return true;
}

bool SimulatedQelDevice::GetRemoteAddress(std::byte& address) {
    address = HostAddress;
    return true;
}

bool SimulatedQelDevice::GetRemoteChannel(std::byte& channel) {
    channel = channel_;
    return true;
}

void SimulatedQelDevice::SetActuator(const std::string& partNumber) {
    std::lock_guard lock(mutex_);
    actuator_ = partNumber;
}

void SimulatedQelDevice::Disconnect() {
    std::vector<std::weak_ptr<Transport::DataStreams::SimulatedDataStream>> streams;
    {
        std::lock_guard lock(mutex_);
        streams.swap(streams_);
    }
    for (const auto& joined : streams) {
        if (const auto stream = joined.lock()) {
            stream->UnregisterSimulation(this);
        }
    }
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
