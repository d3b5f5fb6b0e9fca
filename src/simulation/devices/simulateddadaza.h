#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/connectedproducts/isimulateddadazaconnectedproduct.h"
#include "simulation/describedsimulation.h"
#include "simulation/devices/simulateddadazadevicefeaturegroup.h"
#include "simulation/devices/simulateddadazastatestore.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/features/simulatedmovementmanager.h"
#include "simulation/features/simulateduniversalstatusstore.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulateddeviceinfo.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated compact DC servo controller (one channel at 0x50) with its
// stage: answers the host-controller protocol from its state store and moves
// its stage with its motion engine, which ticks from construction on.
//
// Destruction stops the engine's ticks, then the group's (its status-update
// feature's) before any feature goes. Threads and ownership as
// SimulatedQelDevice; build it with SimulatedQelDevice::Make (Create does).
class SimulatedDadazA final : public SimulatedQelDevice {
public:
    // The factory's creator: the stage named by the description's
    // "ActuatorType". A name the stage catalogue does not know still builds
    // the controller, on the unidentified stage, with a Warning naming it.
    // Refused without a tick source. Throws std::bad_alloc or
    // std::system_error (the caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context);

    // Public for Make. The stage is read here and not kept; the tick source is
    // kept for the engines' life.
    SimulatedDadazA(std::uint32_t serialNumber, const ConnectedProducts::ISimulatedDadazAConnectedProduct& stage,
                    std::shared_ptr<ISimulatedTickSource> ticks);
    ~SimulatedDadazA() override;

    ZORV_HardwareInfo GetHardwareInfo() override { return group_->GetHardwareInfo(); }
    SimulatedDeviceInfo GetDeviceInfo() override { return info_; }

protected:
    void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                  MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    void ProcessPacket(const std::vector<std::byte>& packet) override;

private:
    const std::shared_ptr<ISimulatedTickSource> ticks_;
    SimulatedDadazAStateStore store_;
    Features::SimulatedUniversalStatusStore status_;
    // Held by pointer so that the destructor can stop the engine before the
    // group goes, though the group is built after it.
    std::unique_ptr<Features::SimulatedMovementManager> engine_;
    std::unique_ptr<SimulatedDadazADeviceFeatureGroup> group_;
    const SimulatedDeviceInfo info_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
