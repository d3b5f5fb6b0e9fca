#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatednesbiastatestore.h"
#include "simulation/devices/simulatednesbiasubchannelstatestore.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedremotechannel.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/features/piezo/simulatedpiezostatusmanager.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulateddeviceinfo.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated compact optical tracking controller at 0x50, channel 0, made
// from its serial number alone: the tracking head (its state store and one
// registration table of responders) and two piezo axes on channel bits 1
// and 2 (each a store, a piezo engine and a table of two responders). Every
// packet reaches the head's table; it also reaches axis 1 when its channel
// ident has bit 1 set and axis 2 when it has bit 2 set, so ident 3 reaches
// both and 0 neither.
//
// The head's signals tick on the signal source (150 ms), the engines, status
// updates and scan on the ordinary one (100 ms). Destruction stops the
// engines, then the responders' tickers, then the store's updates, before
// any of them goes. Threads and ownership as SimulatedQelDevice; build it
// with SimulatedQelDevice::Make (Create does).
class SimulatedNesbiA final : public SimulatedQelDevice {
public:
    static constexpr std::size_t AxisCount = 2;

    // What a row builds its responder from: the head's store, or one axis's
    // store and engine; all the controller's, outliving the responders.
    struct Parts {
        ISimulatedTickSource& ticks;
        ISimulatedNesbiAStateStore* head = nullptr;
        SimulatedNesbiASubchannelStateStore* axis = nullptr;
        Features::Piezo::SimulatedPiezoStatusManager* engine = nullptr;
    };

    // The factory's creator. Refused without a tick source; without a
    // signal tick source the signals tick on the ordinary one. Throws
    // std::bad_alloc or std::system_error (the caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context);

    // The registration tables: each responder once, in the product's order.
    static std::span<const SimulatedResponderRow<Parts>> HeadResponderRows();
    static std::span<const SimulatedResponderRow<Parts>> AxisResponderRows();

    // Public for Make. The tick sources are kept for the controller's life.
    SimulatedNesbiA(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks,
                    std::shared_ptr<ISimulatedTickSource> signalTicks);
    ~SimulatedNesbiA() override;

    SimulatedNesbiA(const SimulatedNesbiA&) = delete;
    SimulatedNesbiA& operator=(const SimulatedNesbiA&) = delete;

    ZORV_HardwareInfo GetHardwareInfo() override { return store_.GetHardwareInfo(); }
    SimulatedDeviceInfo GetDeviceInfo() override { return info_; }
    // The controller's state, for tests. Valid while the controller lives.
    ISimulatedNesbiAStateStore& Store() { return store_; }
    SimulatedNesbiASubchannelStateStore& AxisStore(std::size_t index) { return axisStores_.at(index); }

protected:
    void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                  MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    void ProcessPacket(const std::vector<std::byte>& packet) override;

private:
    const std::shared_ptr<ISimulatedTickSource> ticks_;
    const std::shared_ptr<ISimulatedTickSource> signalTicks_;
    SimulatedNesbiAStateStore store_;
    std::array<SimulatedNesbiASubchannelStateStore, AxisCount> axisStores_;
    std::array<SimulatedRemoteChannel, AxisCount> axisChannels_;
    // Held by pointer so that the destructor can stop them before the
    // responders go, though they are built after them.
    std::array<std::unique_ptr<Features::Piezo::SimulatedPiezoStatusManager>, AxisCount> engines_;
    std::unique_ptr<SimulatedResponderTable<Parts>> head_;
    std::array<std::unique_ptr<SimulatedResponderTable<Parts>>, AxisCount> axes_;
    const SimulatedDeviceInfo info_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
