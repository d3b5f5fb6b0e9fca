/*
 * Assembles a simulated rack from a product's declarations: channels first, then the main unit
 * that holds them as logical children. The constructor chain runs from the product's values to the
 * store, from the store to the responders built on it, and from the variant to the device info.
 * After that the unit only forwards: connecting and packets both go to the responder group, whose
 * responders work on the one store.
 */
#include "simulation/devices/simulatedrackunit.h"

#include <string>
#include <utility>

#include "simulation/features/simulatedanalogmonitorconfigurationparamsdevicefeature.h"
#include "simulation/features/simulatedauxioconfigurationparamsdevicefeature.h"
#include "simulation/features/simulateddigitalinputsdevicefeature.h"
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedioconfigurationparamsdevicefeature.h"
#include "simulation/features/simulatedlcddisplayparamsdevicefeature.h"
#include "simulation/features/simulatedrackbayoccupiedstatedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

using RackUnitResponder = std::unique_ptr<ISimulatedQelDeviceFeature>;
namespace RackUnitFeatures = Features;

// The main unit's fixed bus place.
constexpr std::byte RackUnitAddress{0x11};
constexpr std::byte RackUnitChannel{0};
// The host drives a rack's outputs with the rack messages.
constexpr std::uint16_t RackUnitDigitalOutputsVariant = 1;

// Builder for responders that need nothing but the store; each instantiation is a plain function,
// so its address can stand in a constant row.
template <class Feature>
RackUnitResponder RackUnitOnStore(const SimulatedRackUnitParts& parts) {
    return std::make_unique<Feature>(parts.store);
}

// Each row pairs a name with a function that builds the responder. The lambdas capture nothing and
// take everything from the parts, so one constant table serves every unit while each unit gets
// responders of its own.
constexpr SimulatedResponderRow<SimulatedRackUnitParts> RackUnitResponderRows[] = {
    {"analog monitor configuration",
     [](const SimulatedRackUnitParts& parts) -> RackUnitResponder {
         // The count is read from the store when the row's function runs, so the store must
         // already hold the configured values by then. The other counted rows rely on the same
         // order.
         return std::make_unique<RackUnitFeatures::SimulatedAnalogMonitorConfigurationParamsDeviceFeature>(
             parts.store, parts.store.GetHardwareConfiguration().analogMonitors);
     }},
    {"auxiliary input/output configuration",
     [](const SimulatedRackUnitParts& parts) -> RackUnitResponder {
         return std::make_unique<RackUnitFeatures::SimulatedAuxIoConfigurationParamsDeviceFeature>(
             parts.store, parts.store.GetHardwareConfiguration().auxIoPorts);
     }},
    {"digital inputs", &RackUnitOnStore<RackUnitFeatures::SimulatedDigitalInputsDeviceFeature>},
    {"digital outputs",
     [](const SimulatedRackUnitParts& parts) -> RackUnitResponder {
         return std::make_unique<RackUnitFeatures::SimulatedDigitalOutputsDeviceFeature>(
             parts.store, RackUnitDigitalOutputsVariant);
     }},
    {"disconnect",
     [](const SimulatedRackUnitParts& /*parts*/) -> RackUnitResponder {
         return std::make_unique<RackUnitFeatures::SimulatedDisconnectDeviceFeature>();
     }},
    {"hardware information", &RackUnitOnStore<RackUnitFeatures::SimulatedHardwareInfoDeviceFeature>},
    {"input/output port configuration",
     [](const SimulatedRackUnitParts& parts) -> RackUnitResponder {
         return std::make_unique<RackUnitFeatures::SimulatedIoConfigurationParamsDeviceFeature>(
             parts.store, parts.store.GetHardwareConfiguration().ioPorts);
     }},
    {"display parameters", &RackUnitOnStore<RackUnitFeatures::SimulatedLcdDisplayParamsDeviceFeature>},
    {"bay occupancy", &RackUnitOnStore<RackUnitFeatures::SimulatedRackBayOccupiedStateDeviceFeature>},
};

// The configuration is overwritten last, so whatever values() put there is lost and the rest of
// its result stays. For a rack with three children the counts are those of configure(3).
SimulatedRackUnitValues RackUnitValues(const SimulatedRackProduct& product, std::size_t channels) {
    SimulatedRackUnitValues values = product.values();
    values.configuration = product.configure(channels);
    return values;
}

}  // namespace

SimulationCreation SimulatedRackUnit::Create(const SimulatedRackProduct& product, const DescribedSimulation& described,
                                             const SimulatedControllerContext& context) {
    std::shared_ptr<const SimulatedRackVariant> variant = product.makeVariant();
    SimulatedLogicalChildren children;
    for (const auto& channel : described.channels) {
        // The variant is copied here, not moved, because the following channels and the unit
        // itself still need it. Serial number 1234 reaches the channel as the parent string
        // "1234".
        SimulationCreation created = product.createChannel(
            channel, {variant, channel.bayAddress, std::to_string(described.serialNumber)}, context);
        // Hands the channel's own result back, reason included. The children built so far are let
        // go with the local container, and no unit has been made yet.
        if (!created.device) {
            return created;
        }
        children.emplace(channel.key, std::move(created.device));
    }
    // The variant and the children are given up only here, after the last channel has been built.
    // Make supplies the deleter that disconnects the unit before its destructor starts.
    return {SimulatedQelDevice::Make<SimulatedRackUnit>(product, described.serialNumber, std::move(variant),
                                                        std::move(children)),
            {}};
}

// The span points at a constant with static lifetime, so it stays valid after the call and a
// product can return it as its rows.
std::span<const SimulatedResponderRow<SimulatedRackUnitParts>> SimulatedRackUnit::UnitResponderRows() {
    return RackUnitResponderRows;
}

// Members are initialized in their declaration order, and that order matters: store_ must exist
// before the responders take a reference to it, and variant_ before info_ asks it for the part
// number. The children are copied into the base and passed to the store as well, and their number
// sets the unit's counts.
SimulatedRackUnit::SimulatedRackUnit(const SimulatedRackProduct& product, std::uint32_t serialNumber,
                                     std::shared_ptr<const SimulatedRackVariant> variant,
                                     SimulatedLogicalChildren children)
    : SimulatedQelDevice(serialNumber, RackUnitAddress, RackUnitChannel, children),
      variant_(std::move(variant)),
      store_(serialNumber, RackUnitValues(product, children.size()), children),
      responders_(std::make_unique<SimulatedResponderTable<SimulatedRackUnitParts>>(
          product.rows(), SimulatedRackUnitParts{store_})),
      info_(SimulatedDeviceInfo::Make(product.deviceType, variant_->GetPartNumber(), std::string(product.description),
                                      serialNumber)) {}

// Drops the responders while the store they refer to still exists. For a unit built by Make,
// Disconnect has run by now, so no delivery is still using them.
SimulatedRackUnit::~SimulatedRackUnit() { responders_.reset(); }

// SetDataStream registers the unit with the stream before it calls this, so a packet can arrive
// first; the group ignores it until its first Initialize has finished.
void SimulatedRackUnit::InitializeDeviceFeatures(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                                 MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                                 std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    responders_->Group().Initialize(remoteAddress, remoteChannel, std::move(stream));
}

// Reached through ReceivePacket, which holds a reference to the unit meanwhile. Nothing is passed
// on to the children, which answer at their own addresses.
void SimulatedRackUnit::ProcessPacket(const std::vector<std::byte>& packet) { responders_->Group().ProcessPacket(packet); }

}  // namespace Corvelin::MotionControl::Simulation::Devices
