#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "simulation/isimulatedqeldevice.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// Base of every simulated controller: its serial number, bus address,
// channel byte, actuator and logical children; it joins a simulated stream
// under its own address and hands each packet the stream delivers to the
// product's feature groups, on the writing thread.
//
// Lifetime: the stream keeps a plain pointer to the receiver, so a
// controller must leave every stream it joined before any part of it goes.
// Build controllers with Make, whose deleter does that before the first
// destructor runs; a controller must be shared-owned (a packet is processed
// only while some owner holds it, and the delivery holds it for the
// duration, so a removal that drops the last owner during a delivery frees
// the controller only when that delivery has returned).
class SimulatedQelDevice : public ISimulatedQelDevice,
                           public MotionControl::Devices::IGetRemoteAddress,
                           public MotionControl::Devices::IGetRemoteChannel,
                           public std::enable_shared_from_this<SimulatedQelDevice> {
public:
    // A new shared controller that leaves its streams before it is destroyed.
    template <typename Controller, typename... Arguments>
    static std::shared_ptr<Controller> Make(Arguments&&... arguments) {
        return std::shared_ptr<Controller>(new Controller(std::forward<Arguments>(arguments)...),
                                           [](Controller* controller) {
                                               controller->Disconnect();
                                               delete controller;
                                           });
    }

    ~SimulatedQelDevice() override;

    SimulatedQelDevice(const SimulatedQelDevice&) = delete;
    SimulatedQelDevice& operator=(const SimulatedQelDevice&) = delete;

    SimulatedLogicalChildren GetLogicalChildren() override { return children_; }
    std::uint32_t GetSerialNumber() override { return serialNumber_; }
    void SetDataStream(std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    // Copies the packet, unchanged whatever its length, and processes it.
    void ReceivePacket(const std::byte* data, unsigned length) override;
    bool GetAddress(std::byte& address) override;
    // Always the host, 0x01.
    bool GetRemoteAddress(std::byte& address) override;
    bool GetRemoteChannel(std::byte& channel) override;

    // The attached actuator's part number; kept, not read back by the base.
    void SetActuator(const std::string& partNumber);

    // Leaves every stream joined: when this returns no delivery into the
    // controller runs on another thread. Idempotent. Not from inside a reply
    // delivery of one of those streams on another thread's behalf (see
    // SimulatedDataStream::UnregisterSimulation).
    void Disconnect();

protected:
    SimulatedQelDevice(std::uint32_t serialNumber, std::byte address, std::byte channel,
                       SimulatedLogicalChildren children = {});

    // Initializes each feature group with the providers (this controller,
    // or a SimulatedRemoteChannel per channel group) and the stream.
    virtual void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                          MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                          std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) = 0;
    // Hands the packet to the feature groups in the product's order.
    virtual void ProcessPacket(const std::vector<std::byte>& packet) = 0;

private:
    const std::uint32_t serialNumber_;
    const std::byte address_;
    const std::byte channel_;
    const SimulatedLogicalChildren children_;

    std::mutex mutex_;
    std::string actuator_;
    std::vector<std::weak_ptr<Transport::DataStreams::SimulatedDataStream>> streams_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
