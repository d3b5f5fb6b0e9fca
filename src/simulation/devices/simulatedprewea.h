#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedpreweainitialconditions.h"
#include "simulation/devices/simulatedpreweastatestore.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/features/piezo/simulatedpiezostatusmanager.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulateddeviceinfo.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated compact piezo controller with strain-gauge reader (one channel
// at 0x50, channel byte 1), made from its serial number alone: its initial
// conditions, the state store copied from them, the piezo engine on that
// store, and one registration table of responders that answer the
// host-controller protocol from the store and hand output, position, mode
// and zeroing requests to the engine. It starts disabled.
//
// Destruction stops the engine's ticks, then the responders' (the status
// updates') before any responder goes, so no tick reaches a freed
// subscriber. Threads and ownership as SimulatedQelDevice; build it with
// SimulatedQelDevice::Make (Create does).
class SimulatedPreweA final : public SimulatedQelDevice {
public:
    // What the responders are built from; all of it the controller's, and
    // outliving them.
    struct Parts {
        SimulatedPreweAStateStore& store;
        Features::Piezo::SimulatedPiezoStatusManager& engine;
        ISimulatedTickSource& ticks;
    };

    // The factory's creator. Refused without a tick source. Throws
    // std::bad_alloc or std::system_error (the caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context);

    // The registration table: each responder once, in the product's order.
    static std::span<const SimulatedResponderRow<Parts>> ResponderRows();

    // Public for Make. The tick source is kept for the engines' life.
    SimulatedPreweA(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks);
    ~SimulatedPreweA() override;

    SimulatedPreweA(const SimulatedPreweA&) = delete;
    SimulatedPreweA& operator=(const SimulatedPreweA&) = delete;

    ZORV_HardwareInfo GetHardwareInfo() override { return store_.GetHardwareInfo(); }
    SimulatedDeviceInfo GetDeviceInfo() override { return info_; }
    // For tests, valid while the controller lives: its start values, its
    // state and its responders.
    const SimulatedPreweAInitialConditions& InitialConditions() const { return initial_; }
    ISimulatedPreweAStateStore& Store() { return store_; }
    const SimulatedQelDeviceFeatureGroup& Responders() const { return responders_->Group(); }

protected:
    void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                  MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    void ProcessPacket(const std::vector<std::byte>& packet) override;

private:
    const std::shared_ptr<ISimulatedTickSource> ticks_;
    const SimulatedPreweAInitialConditions initial_;
    SimulatedPreweAStateStore store_;
    // Held by pointer so that the destructor can stop the engine before the
    // responders go, though they are built after it.
    std::unique_ptr<Features::Piezo::SimulatedPiezoStatusManager> engine_;
    std::unique_ptr<SimulatedResponderTable<Parts>> responders_;
    const SimulatedDeviceInfo info_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
