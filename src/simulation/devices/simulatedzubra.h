#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "simulation/connectedproducts/simulatedzubrastage.h"
#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedinertialstageparts.h"
#include "simulation/devices/simulatedpiezoinertialmotorchannelstatestore.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/features/piezoinertialmotor/simulatedpiezoinertialstatusmanager.h"
#include "simulation/features/simulateduniversalstatusstore.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulateddeviceinfo.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated single-channel inertial stage controller (one channel at
// 0x50) carrying one stage: a channel store started from the stage, the
// channel's inertial stage engine and one registration table of responders.
//
// Destruction stops the engine's ticks, then the responders' (the status
// updates') before any responder goes. Threads and ownership as
// SimulatedQelDevice; build it with SimulatedQelDevice::Make (Create does).
class SimulatedZubrA final : public SimulatedQelDevice {
public:
    using Parts = SimulatedInertialStageParts;

    // The factory's creator: the description's "ActuatorType" names the
    // stage; an unknown name gives the first stage and a Warning. Refused
    // without a tick source. Throws std::bad_alloc or std::system_error (the
    // caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context);

    // The registration table: each responder once, in the product's order.
    static std::span<const SimulatedResponderRow<Parts>> ResponderRows();

    // Public for Make. The tick source is kept for the engine's life.
    SimulatedZubrA(std::uint32_t serialNumber, const ConnectedProducts::SimulatedZubrAStage& stage,
                   std::shared_ptr<ISimulatedTickSource> ticks);
    ~SimulatedZubrA() override;

    SimulatedZubrA(const SimulatedZubrA&) = delete;
    SimulatedZubrA& operator=(const SimulatedZubrA&) = delete;

    ZORV_HardwareInfo GetHardwareInfo() override { return store_.GetHardwareInfo(); }
    SimulatedDeviceInfo GetDeviceInfo() override { return info_; }
    // The controller's state, for tests. Valid while the controller lives.
    ISimulatedPiezoInertialMotorStateStore& Store() { return store_; }

protected:
    void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                  MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    void ProcessPacket(const std::vector<std::byte>& packet) override;

private:
    const std::shared_ptr<ISimulatedTickSource> ticks_;
    SimulatedPiezoInertialMotorChannelStateStore store_;
    Features::SimulatedUniversalStatusStore status_;
    // Held by pointer so that the destructor can stop the engine before the
    // responders go, though they are built after it.
    std::unique_ptr<Features::PiezoInertialMotor::SimulatedPiezoInertialStatusManager> engine_;
    std::unique_ptr<SimulatedResponderTable<Parts>> responders_;
    const SimulatedDeviceInfo info_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
