/*
 * Describes two piezo rack models to the shared rack unit and creates racks from those
 * descriptions. A model template carries what differs, namely part number, bay count and variant
 * type, and a product template combines it with the rows, configuration and channel creator common
 * to both. The public creators pass the finished product to SimulatedRackUnit::Create along with
 * the caller's description and context. Products are compile-time constants, so the file holds no
 * changing state.
 */
#include "simulation/devices/simulatedyarrix.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "productidentity/yarrixconstants.h"
#include "simulation/devices/simulatedstagecontroller.h"
#include "simulation/devices/simulatedyarrixconstants.h"
#include "simulation/devices/simulatedyarrixlogicalchannel.h"
#include "simulation/devices/simulatedyarrixlogicalchannelconstants.h"
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedrackbayoccupiedstatedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace YarriXValues = SimulatedYarriXConstants;
using YarriXIdentity = MotionControl::Devices::Products::YarriXConstants;
using YarriXUnitResponder = std::unique_ptr<ISimulatedQelDeviceFeature>;

// The host drives the rack's outputs with the rack messages.
constexpr std::uint16_t YarriXDigitalOutputsVariant = 1;

// The rack's registration table: only the rack-wide messages.
constexpr SimulatedResponderRow<SimulatedRackUnitParts> YarriXUnitResponderRows[] = {
    {"digital outputs",
     [](const SimulatedRackUnitParts& parts) -> YarriXUnitResponder {
         // Variant 1 selects the rack messages. The outputs live in the rack's own store, apart
         // from the state of the channels in its bays.
         return std::make_unique<Features::SimulatedDigitalOutputsDeviceFeature>(parts.store,
                                                                                 YarriXDigitalOutputsVariant);
     }},
    {"disconnect", &RespondAlone<Features::SimulatedDisconnectDeviceFeature, SimulatedRackUnitParts>},
    {"hardware information", &RespondOnStore<Features::SimulatedHardwareInfoDeviceFeature, SimulatedRackUnitParts>},
    {"bay occupancy",
     &RespondOnStore<Features::SimulatedRackBayOccupiedStateDeviceFeature, SimulatedRackUnitParts>},
};

// Wrapped in a function because the product stores a function pointer for its rows.
std::span<const SimulatedResponderRow<SimulatedRackUnitParts>> YarriXUnitRows() { return YarriXUnitResponderRows; }

// One rack model: its part number, bays and variant type.
template <const std::string_view& PartNumber, std::uint16_t Channels, std::uint16_t VariantType>
struct YarriXModel {
    static std::shared_ptr<const SimulatedRackVariant> Variant() {
        // The first string is the rack's part number and the second the channel's, so the bays
        // have their own model name. Both have the same type, and swapping them would compile
        // unnoticed. Each call makes a new object with its own copies of the text.
        return std::make_shared<const SimulatedRackVariant>(
            std::string(PartNumber), Channels,
            std::string(SimulatedYarriXLogicalChannelConstants::HardwareInfo_PartNumber_FromFirmware), VariantType);
    }
    static SimulatedRackUnitValues Values() {
        // Designated initializers have to follow the order in which the fields are declared, so a
        // new field goes in at its declared place. The part number is the one entry that varies by
        // model. The channel count is 0 for both, as the number of bays is given through Variant()
        // instead.
        return {.configuration = {},
                .analogMonitor = {},
                .auxIoPortMode = 0,
                .auxIoPortSoftwareStates = 0,
                .digitalInputs = 0,
                .ioPort = {},
                .display = {},
                .hardwareInfo = {.partNumber = PartNumber,
                                 .hardwareType = YarriXValues::RackHardwareType,
                                 .firmwareMajor = YarriXValues::FirmwareMajor,
                                 .firmwareInterim = YarriXValues::FirmwareInterim,
                                 .firmwareMinor = YarriXValues::FirmwareMinor,
                                 .notes = YarriXValues::HardwareInfo_Notes_FromFirmware,
                                 .hardwareVersion = YarriXValues::HardwareInfo_HardwareVersion_FromFirmware,
                                 .modificationState = YarriXValues::HardwareInfo_ModificationState_FromFirmware,
                                 .numberOfChannels = 0}};
    }
};

// The rack counts none of the ported items.
SimulatedRackHardwareConfiguration YarriXConfiguration(std::size_t /*channels*/) { return {}; }

SimulationCreation YarriXChannel(const DescribedSimulation::Channel& channel,
                                 const SimulatedRackChannelPlacement& placement,
                                 const SimulatedControllerContext& context) {
    // Checked before the channel is made, since the tick source is passed straight to it. Without
    // one the caller gets a refusal and no device has been built.
    if (!context.ticks) {
        return SimulationCreation::NoTickSource();
    }
    // From the channel's description only the serial number is used, and the placement is passed
    // on as received. An exception thrown while making the device is not caught here and travels
    // up to the creator's caller.
    return {SimulatedQelDevice::Make<SimulatedYarriXLogicalChannel>(channel.serialNumber, context.ticks, placement),
            {}};
}

using YarriBModel =
    YarriXModel<YarriXValues::HardwareInfo_YarriBPartNumber, YarriXValues::YarriBChannels, YarriXValues::YarriBVariantType>;
using YarriCModel =
    YarriXModel<YarriXValues::HardwareInfo_YarriCPartNumber, YarriXValues::YarriCChannels, YarriXValues::YarriCVariantType>;

// Yields one constant per model, so any type with static Variant() and Values() functions of the
// same signatures can serve as Model. The two products here differ in just those two pointers, and
// an edit to the other entries reaches both racks.
template <class Model>
constexpr SimulatedRackProduct YarriXProduct{
    .deviceType = YarriXIdentity::DeviceType,
    .description = YarriXIdentity::DeviceTypeDescription,
    .makeVariant = &Model::Variant,
    .configure = &YarriXConfiguration,
    .values = &Model::Values,
    .rows = &YarriXUnitRows,
    .createChannel = &YarriXChannel,
};

}  // namespace

// The reference is to a constant with static storage, so callers may keep it without owning
// anything.
const SimulatedRackProduct& SimulatedYarriX::YarriBProduct() { return YarriXProduct<YarriBModel>; }
const SimulatedRackProduct& SimulatedYarriX::YarriCProduct() { return YarriXProduct<YarriCModel>; }

// Does no checking of its own: the description and context go on unchanged, and the result is
// returned as it comes, refusals included.
SimulationCreation SimulatedYarriX::CreateYarriB(const DescribedSimulation& described,
                                                 const SimulatedControllerContext& context) {
    return SimulatedRackUnit::Create(YarriBProduct(), described, context);
}

SimulationCreation SimulatedYarriX::CreateYarriC(const DescribedSimulation& described,
                                                 const SimulatedControllerContext& context) {
    // Differs from the creator above only in the product passed, so the three-bay rack follows the
    // same creation path as the two-bay one.
    return SimulatedRackUnit::Create(YarriCProduct(), described, context);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
