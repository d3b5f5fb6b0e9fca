#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "simulation/connectedproducts/simulateddadazastage.h"
#include "simulation/describedsimulation.h"
#include "simulation/devices/simulateddadazastatestore.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/features/simulatedmovementmanager.h"
#include "simulation/features/simulateduniversalstatusstore.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulateddeviceinfo.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated compact DC servo controller (one channel at 0x50) with its
// stage: a state store and one registration table of responders that answer
// the host-controller protocol from it, and a motion engine that moves the
// stage and ticks from construction on. There is no end-of-move-messages
// responder, so 0x046B and 0x046C go unanswered; 0x0490 reaches both the
// automatic status-update and the universal-status responder, and each
// answers.
//
// Destruction stops the engine's ticks, then the responders' (the status
// updates') before any responder goes. Threads and ownership as
// SimulatedQelDevice; build it with SimulatedQelDevice::Make (Create does).
class SimulatedDadazA final : public SimulatedQelDevice {
public:
    // What the responders are built from; all of it the controller's, and
    // outliving them.
    struct Parts {
        SimulatedDadazAStateStore& store;
        Features::SimulatedUniversalStatusStore& status;
        Features::ISimulatedMovementManager& engine;
        ISimulatedTickSource& ticks;
    };

    // The factory's creator: the stage named by the description's
    // "ActuatorType". A name the stage table does not know still builds the
    // controller, on the unidentified stage, with a Warning naming it.
    // Refused without a tick source. Throws std::bad_alloc or
    // std::system_error (the caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context);

    // The registration table: each responder once, in the product's order
    // (hardware information first), built from the parts.
    static std::span<const SimulatedResponderRow<Parts>> ResponderRows();

    // Public for Make. The stage is copied here and not kept; the tick source
    // is kept for the engines' life.
    SimulatedDadazA(std::uint32_t serialNumber, const ConnectedProducts::SimulatedDadazAStage& stage,
                    std::shared_ptr<ISimulatedTickSource> ticks);
    ~SimulatedDadazA() override;

    ZORV_HardwareInfo GetHardwareInfo() override { return store_.GetHardwareInfo(); }
    SimulatedDeviceInfo GetDeviceInfo() override { return info_; }
    // Who answers which key, as the table built it. Valid while the
    // controller lives.
    const SimulatedQelDeviceFeatureGroup& Responders() const { return responders_->Group(); }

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
    // responders go, though they are built after it.
    std::unique_ptr<Features::SimulatedMovementManager> engine_;
    std::unique_ptr<SimulatedResponderTable<Parts>> responders_;
    const SimulatedDeviceInfo info_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
