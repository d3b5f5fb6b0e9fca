#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedmirreastatestore.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/features/simulatedsolenoidstatusmanager.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulateddeviceinfo.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated compact solenoid controller (one channel at 0x50), made from
// its serial number alone: a state store, one registration table of
// responders that answer the host-controller protocol from it, and the
// solenoid engine that switches the output and ends cycles.
//
// Destruction stops the engine's ticks, then the responders' (the status
// updates') before any responder goes, so no tick reaches a freed
// subscriber. Threads and ownership as SimulatedQelDevice; build it with
// SimulatedQelDevice::Make (Create does).
class SimulatedMirreA final : public SimulatedQelDevice {
public:
    // What the responders are built from; all of it the controller's, and
    // outliving them.
    struct Parts {
        SimulatedMirreAStateStore& store;
        Features::SimulatedSolenoidStatusManager& engine;
        ISimulatedTickSource& ticks;
    };

    // The factory's creator. Refused without a tick source. Throws
    // std::bad_alloc or std::system_error (the caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context);

    // The registration table: each responder once, in the product's order.
    static std::span<const SimulatedResponderRow<Parts>> ResponderRows();

    // Public for Make. The tick source is kept for the engines' life.
    SimulatedMirreA(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks);
    ~SimulatedMirreA() override;

    SimulatedMirreA(const SimulatedMirreA&) = delete;
    SimulatedMirreA& operator=(const SimulatedMirreA&) = delete;

    ZORV_HardwareInfo GetHardwareInfo() override { return store_.GetHardwareInfo(); }
    SimulatedDeviceInfo GetDeviceInfo() override { return info_; }
    // The controller's state, for tests. Valid while the controller lives.
    ISimulatedMirreAStateStore& Store() { return store_; }

protected:
    void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                  MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    void ProcessPacket(const std::vector<std::byte>& packet) override;

private:
    const std::shared_ptr<ISimulatedTickSource> ticks_;
    SimulatedMirreAStateStore store_;
    // Held by pointer so that the destructor can stop the engine before the
    // responders go, though they are built after it.
    std::unique_ptr<Features::SimulatedSolenoidStatusManager> engine_;
    std::unique_ptr<SimulatedResponderTable<Parts>> responders_;
    const SimulatedDeviceInfo info_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
