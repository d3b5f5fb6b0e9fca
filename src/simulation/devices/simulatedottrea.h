#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedottreastatestore.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/devices/simulatedtesselinertialparts.h"
#include "simulation/features/piezoinertialmotor/simulatedtesselstatusmanager.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulateddeviceinfo.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated single-channel compact inertial motor controller (one channel
// at 0x50), made from its serial number alone: a state store, the channel's
// inertial engine and one registration table of responders that answer the
// host-controller protocol from them.
//
// Destruction stops the engine's ticks, then the responders' (the status
// updates') before any responder goes. Threads and ownership as
// SimulatedQelDevice; build it with SimulatedQelDevice::Make (Create does).
class SimulatedOttreA final : public SimulatedQelDevice {
public:
    using Parts = SimulatedTesselInertialParts;

    // The factory's creator. Refused without a tick source. Throws
    // std::bad_alloc or std::system_error (the caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context);

    // The registration table: each responder once, in the product's order.
    static std::span<const SimulatedResponderRow<Parts>> ResponderRows();

    // Public for Make. The tick source is kept for the engine's life.
    SimulatedOttreA(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks);
    ~SimulatedOttreA() override;

    SimulatedOttreA(const SimulatedOttreA&) = delete;
    SimulatedOttreA& operator=(const SimulatedOttreA&) = delete;

    ZORV_HardwareInfo GetHardwareInfo() override { return store_.GetHardwareInfo(); }
    SimulatedDeviceInfo GetDeviceInfo() override { return info_; }
    // The controller's state, for tests. Valid while the controller lives.
    ISimulatedOttreAStateStore& Store() { return store_; }

protected:
    void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                  MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    void ProcessPacket(const std::vector<std::byte>& packet) override;

private:
    const std::shared_ptr<ISimulatedTickSource> ticks_;
    SimulatedOttreAStateStore store_;
    // Held by pointer so that the destructor can stop the engine before the
    // responders go, though they are built after it.
    std::unique_ptr<Features::PiezoInertialMotor::SimulatedTesselStatusManager> engine_;
    std::unique_ptr<SimulatedResponderTable<Parts>> responders_;
    const SimulatedDeviceInfo info_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
