#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "simulation/connectedproducts/simulatedzubrastage.h"
#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedinertialstageparts.h"
#include "simulation/devices/simulatedpiezoinertialmotorchannelstatestore.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedremotechannel.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/devices/simulatedzubrbconstants.h"
#include "simulation/devices/simulatedzubrbmainunitstatestore.h"
#include "simulation/features/isimulatedmovementmanager.h"
#include "simulation/features/piezoinertialmotor/simulatedpiezoinertialstatusmanager.h"
#include "simulation/features/simulateduniversalstatusstore.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulateddeviceinfo.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated three-channel inertial stage controller at 0x50: a main unit
// answering the unit-wide messages once (identity, disconnect, identify,
// status updates of all three channels, synchronised moves, Ethernet), and
// three channels built as the single-channel controller's channel (its
// store with an all-zero hardware record, its inertial stage engine and its
// responders, less the unit-wide ones), answering channel idents 1, 2 and 4.
//
// A packet goes to the main unit, then to channel n only when bit n - 1 of
// its channel ident is set, so a message for one axis never moves another.
// The engines share the main unit's move-sync records, each playing its own
// column of a synchronised move.
//
// Destruction stops the engines' ticks, then the responders' (the status
// updates') before any responder goes. Threads and ownership as
// SimulatedQelDevice; build it with SimulatedQelDevice::Make (Create does).
class SimulatedZubrB final : public SimulatedQelDevice {
public:
    static constexpr std::size_t ChannelCount = SimulatedZubrBConstants::ChannelCount;
    using Stages = std::array<const ConnectedProducts::SimulatedZubrAStage*, ChannelCount>;
    using ChannelParts = SimulatedInertialStageParts;
    // What the main unit's responders are built from; all of it the
    // controller's, outliving the responders.
    struct MainUnitParts {
        ISimulatedTickSource& ticks;
        ISimulatedZubrBMainUnitStateStore& store;
        std::vector<Features::ISimulatedMovementManager*> engines;
        std::vector<Features::PiezoInertialMotor::IPiezoInertialMotorStatusReadOnlyStore*> statuses;
    };

    // The factory's creator: each of the three "Channels" entries names its
    // channel's stage; an unknown name gives the first stage and a Warning.
    // Refused without a tick source. Throws std::bad_alloc or
    // std::system_error (the caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context);

    // The registration tables: each responder once, in the product's order.
    static std::span<const SimulatedResponderRow<MainUnitParts>> MainUnitResponderRows();
    static std::span<const SimulatedResponderRow<ChannelParts>> ChannelResponderRows();

    // Public for Make. The stages are read during construction only; the
    // tick source is kept for the engines' life.
    SimulatedZubrB(std::uint32_t serialNumber, const Stages& stages, std::shared_ptr<ISimulatedTickSource> ticks);
    ~SimulatedZubrB() override;

    SimulatedZubrB(const SimulatedZubrB&) = delete;
    SimulatedZubrB& operator=(const SimulatedZubrB&) = delete;

    ZORV_HardwareInfo GetHardwareInfo() override { return mainUnit_.GetHardwareInfo(); }
    SimulatedDeviceInfo GetDeviceInfo() override { return info_; }
    // The controller's state, for tests. Valid while the controller lives;
    // channel is 1 to 3.
    ISimulatedZubrBMainUnitStateStore& MainUnitStore() { return mainUnit_; }
    ISimulatedPiezoInertialMotorStateStore& ChannelStore(std::size_t channel) { return *stores_.at(channel - 1); }

protected:
    void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                  MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    void ProcessPacket(const std::vector<std::byte>& packet) override;

private:
    using Engine = Features::PiezoInertialMotor::SimulatedPiezoInertialStatusManager;

    const std::shared_ptr<ISimulatedTickSource> ticks_;
    SimulatedZubrBMainUnitStateStore mainUnit_;
    std::array<SimulatedRemoteChannel, ChannelCount> idents_;
    std::array<std::unique_ptr<SimulatedPiezoInertialMotorChannelStateStore>, ChannelCount> stores_;
    std::array<std::unique_ptr<Features::SimulatedUniversalStatusStore>, ChannelCount> statuses_;
    // Held by pointer so that the destructor can stop the engines before the
    // responders go, though they are built after them.
    std::array<std::unique_ptr<Engine>, ChannelCount> engines_;
    std::unique_ptr<SimulatedResponderTable<MainUnitParts>> mainResponders_;
    std::array<std::unique_ptr<SimulatedResponderTable<ChannelParts>>, ChannelCount> channelResponders_;
    const SimulatedDeviceInfo info_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
