#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedottrebmainunitstatestore.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedremotechannel.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/devices/simulatedtesselinertialchannelstatestore.h"
#include "simulation/devices/simulatedtesselinertialparts.h"
#include "simulation/features/piezoinertialmotor/simulatedtesselstatusmanager.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulateddeviceinfo.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated four-channel compact inertial motor controller: one unit at
// 0x50 whose channels (bits 1, 2, 4, 8) share the address. The main unit
// answers the hardware information, channel enable, stage selection,
// identify, disconnect and the status updates of all four channels; each
// channel has its own store, engine and responders, which answer only
// messages for their channel. Every packet goes to the main unit, then to
// channels 1 to 4. The channel-enable mode is the unit's: None refuses every
// channel's moves, any other mode enables all four. The end-of-move switch
// is not filtered by channel, so one message switches all four engines.
//
// Destruction stops the four engines' ticks, then the responders go (the
// status updates stop their own ticks first). Threads and ownership as
// SimulatedQelDevice; build it with SimulatedQelDevice::Make (Create does).
class SimulatedOttreB final : public SimulatedQelDevice {
public:
    static constexpr std::size_t ChannelCount = 4;
    using Parts = SimulatedTesselInertialParts;

    // The factory's creator. Refused without a tick source. Throws
    // std::bad_alloc or std::system_error (the caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context);

    // The registration tables of the main unit and of each channel.
    static std::span<const SimulatedResponderRow<Parts>> MainUnitResponderRows();
    static std::span<const SimulatedResponderRow<Parts>> ChannelResponderRows();

    // Public for Make. The tick source is kept for the engines' life.
    SimulatedOttreB(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks);
    ~SimulatedOttreB() override;

    SimulatedOttreB(const SimulatedOttreB&) = delete;
    SimulatedOttreB& operator=(const SimulatedOttreB&) = delete;

    ZORV_HardwareInfo GetHardwareInfo() override { return mainStore_.GetHardwareInfo(); }
    SimulatedDeviceInfo GetDeviceInfo() override { return info_; }
    // The controller's state, for tests. Valid while the controller lives;
    // index 0 to 3 for channels 1 to 4.
    SimulatedOttreBMainUnitStateStore& MainUnitStore() { return mainStore_; }
    ISimulatedTesselInertialChannelStateStore& ChannelStore(std::size_t index) { return channelStores_.at(index); }

protected:
    void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                  MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    void ProcessPacket(const std::vector<std::byte>& packet) override;

private:
    using Engine = Features::PiezoInertialMotor::SimulatedTesselStatusManager;

    const std::shared_ptr<ISimulatedTickSource> ticks_;
    SimulatedOttreBMainUnitStateStore mainStore_;
    std::array<SimulatedRemoteChannel, ChannelCount> remoteChannels_;
    std::array<SimulatedTesselInertialChannelStateStore, ChannelCount> channelStores_;
    // By pointer so that the destructor stops every engine before any
    // responder goes.
    std::array<std::unique_ptr<Engine>, ChannelCount> engines_;
    std::unique_ptr<SimulatedResponderTable<Parts>> mainResponders_;
    std::array<std::unique_ptr<SimulatedResponderTable<Parts>>, ChannelCount> channelResponders_;
    const SimulatedDeviceInfo info_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
