#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulateddeviceinfo.h"
#include "simulation/simulatedrackvariant.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// What every simulated controller that answers from one state store and one
// registration table of responders has in common (the stage controllers and
// the piezo channel controllers): the store, the table, the tick source its
// engines run on, the rack's variant for a rack's channel and the device
// information built from the store; it routes the host's packets to the
// table. The derived controller owns its engines and what else its parts
// hold, and builds the table (BuildResponders) once they stand.
//
// `Traits` gives Store, DeviceType, Description, Channel and Rows() (the
// registration table over `Parts`), as the derived controllers describe.
//
// Destruction: the derived controller stops its engines, then calls
// StopResponders (the status updates) before anything the parts address
// goes. Threads and ownership as SimulatedQelDevice.
template <class Traits, class Parts>
class SimulatedTableController : public SimulatedQelDevice {
public:
    using Store = typename Traits::Store;

    // The registration table: each responder once, in the product's order
    // (hardware information first), built from the parts.
    static std::span<const SimulatedResponderRow<Parts>> ResponderRows() { return Traits::Rows(); }

    SimulatedTableController(const SimulatedTableController&) = delete;
    SimulatedTableController& operator=(const SimulatedTableController&) = delete;

    ZORV_HardwareInfo GetHardwareInfo() override { return store_.GetHardwareInfo(); }
    SimulatedDeviceInfo GetDeviceInfo() override { return info_; }
    // The rack's variant for a channel; null for a single controller.
    const std::shared_ptr<const SimulatedRackVariant>& Variant() const { return variant_; }
    // Who answers which key, as the table built it. Valid while the
    // controller lives.
    const SimulatedQelDeviceFeatureGroup& Responders() const { return responders_->Group(); }
    // The controller's state, for tests that look behind the wire.
    Store& GetStore() { return store_; }

protected:
    // The store is made by makeStore(variant) (the rack's variant, null for
    // a single controller), in place. The tick source is kept for the
    // engines' life.
    template <class MakeStore>
    SimulatedTableController(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks, std::byte address,
                             std::shared_ptr<const SimulatedRackVariant> variant,
                             std::optional<std::string> parentDeviceString, MakeStore&& makeStore)
        : SimulatedQelDevice(serialNumber, address, Traits::Channel),
          ticks_(std::move(ticks)),
          variant_(std::move(variant)),
          store_(std::forward<MakeStore>(makeStore)(variant_.get())),
          info_(SimulatedDeviceInfo::Make(Traits::DeviceType, SimulatedDeviceInfo::ModelNumberOf(store_.GetHardwareInfo()),
                                          std::string(Traits::Description), serialNumber,
                                          std::move(parentDeviceString))) {}
    ~SimulatedTableController() override = default;

    // Builds the responders from the parts; once, from the derived
    // constructor, when all the parts stand.
    void BuildResponders(const Parts& parts) {
        responders_ = std::make_unique<SimulatedResponderTable<Parts>>(Traits::Rows(), parts);
    }
    // Stops and drops the responders (their status updates among them).
    void StopResponders() { responders_.reset(); }

    ISimulatedTickSource& Ticks() { return *ticks_; }

    void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                  MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override {
        responders_->Group().Initialize(remoteAddress, remoteChannel, std::move(stream));
    }
    void ProcessPacket(const std::vector<std::byte>& packet) override { responders_->Group().ProcessPacket(packet); }

private:
    const std::shared_ptr<ISimulatedTickSource> ticks_;
    const std::shared_ptr<const SimulatedRackVariant> variant_;
    Store store_;
    std::unique_ptr<SimulatedResponderTable<Parts>> responders_;
    const SimulatedDeviceInfo info_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
