#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "zorv_qv_native_base.h"
#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedrackchannelplacement.h"
#include "simulation/devices/simulatedrackunitstatestore.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulateddeviceinfo.h"
#include "simulation/simulatedrackvariant.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// What a rack's main unit responders are built from; the unit's, and
// outliving them.
struct SimulatedRackUnitParts {
    SimulatedRackUnitStateStore& store;
};

// One simulated rack or universal controller, as constant data: the main
// unit's identity, values and responders, and how its channels are built.
//
//   deviceType, description   the main unit's device-list entry
//   makeVariant               the variant the creator shares with every
//                             channel (its part number is the unit's)
//   configure                 the unit's counts, from its number of channels
//   values                    the unit's starting values (the counts are
//                             replaced by configure's)
//   rows                      the main unit's registration table
//   createChannel             one channel device from its "Channels" entry
//                             and placement; refuses (null, with the reason)
//                             a channel it cannot build. Runs on the creating
//                             thread and may throw std::bad_alloc.
//
// A product is a set of these declarations; SimulatedRackUnit builds it.
struct SimulatedRackProduct {
    ZORV_DeviceType deviceType = 0;
    std::string_view description;
    std::shared_ptr<const SimulatedRackVariant> (*makeVariant)();
    SimulatedRackHardwareConfiguration (*configure)(std::size_t channels);
    SimulatedRackUnitValues (*values)();
    std::span<const SimulatedResponderRow<SimulatedRackUnitParts>> (*rows)();
    SimulationCreation (*createChannel)(const DescribedSimulation::Channel& channel,
                                        const SimulatedRackChannelPlacement& placement,
                                        const SimulatedControllerContext& context);
};

// The main unit of a simulated rack or universal controller (at 0x11,
// channel 0): it moves nothing and answers the unit-wide messages from its
// store through its product's registration table. Its channels are devices
// of their own, built by Create from the description's "Channels" entries
// (numbered 1, 2, ... in their order), each announced and answering at its
// own bay address; the unit holds them as its logical children and reads
// their addresses once, for the occupied bays.
//
// Threads and ownership as SimulatedQelDevice; built with
// SimulatedQelDevice::Make (Create does). Responders go before the store.
class SimulatedRackUnit final : public SimulatedQelDevice {
public:
    // The factory's creator for `product`: every channel first, then the
    // unit. Any channel refused refuses the whole creation with its reason,
    // and nothing is kept. Throws std::bad_alloc or std::system_error (the
    // caller catches them).
    static SimulationCreation Create(const SimulatedRackProduct& product, const DescribedSimulation& described,
                                     const SimulatedControllerContext& context);

    // The unit-wide responders every main unit so far has, in the order the
    // firmware lists them: analog monitors, auxiliary I/O, digital inputs,
    // the rack's digital outputs, disconnect, hardware information, I/O
    // ports, display, bay occupancy. The counted ones take their counts from
    // the store's hardware configuration.
    static std::span<const SimulatedResponderRow<SimulatedRackUnitParts>> UnitResponderRows();

    // Public for Make.
    SimulatedRackUnit(const SimulatedRackProduct& product, std::uint32_t serialNumber,
                      std::shared_ptr<const SimulatedRackVariant> variant, SimulatedLogicalChildren children);
    ~SimulatedRackUnit() override;

    SimulatedRackUnit(const SimulatedRackUnit&) = delete;
    SimulatedRackUnit& operator=(const SimulatedRackUnit&) = delete;

    ZORV_HardwareInfo GetHardwareInfo() override { return store_.GetHardwareInfo(); }
    SimulatedDeviceInfo GetDeviceInfo() override { return info_; }
    const SimulatedRackVariant& Variant() const { return *variant_; }
    // The unit's state and responders, for tests. Valid while the unit lives.
    SimulatedRackUnitStateStore& Store() { return store_; }
    const SimulatedQelDeviceFeatureGroup& Responders() const { return responders_->Group(); }

protected:
    void InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                  MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                  std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    void ProcessPacket(const std::vector<std::byte>& packet) override;

private:
    const std::shared_ptr<const SimulatedRackVariant> variant_;
    SimulatedRackUnitStateStore store_;
    std::unique_ptr<SimulatedResponderTable<SimulatedRackUnitParts>> responders_;
    const SimulatedDeviceInfo info_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
