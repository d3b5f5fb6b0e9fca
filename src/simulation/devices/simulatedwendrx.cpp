/*
 * Creates a simulated brushless rack from a described part number. The part number is looked up in
 * a table of housings, and the row found selects a constant product: a set of function pointers
 * that the general rack unit calls for the variant, the port counts, the starting values and the
 * bays. The row index is also the variant type, so the housing table, the product table and the
 * template arguments must stay in step. Refusals are returned as a SimulationCreation.
 */
#include "simulation/devices/simulatedwendrx.h"

#include <memory>
#include <string>
#include <string_view>

#include "productidentity/wendrxconstants.h"
#include "simulation/connectedproducts/simulatedwendrxlogicalchannelstages.h"
#include "simulation/devices/simulatedwendrxconstants.h"
#include "simulation/devices/simulatedwendrxlogicalchannel.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace WendrXValues = SimulatedWendrXConstants;
using WendrXIdentity = MotionControl::Devices::Products::WendrXConstants;

// One housing: its model and bays, by variant type.
struct WendrXHousing {
    std::string_view model;
    std::uint16_t bays;
};

// The position in this table is the variant type. A new housing also needs its entry in
// WendrXProducts, because Create uses the index found here to read that array.
constexpr WendrXHousing WendrXHousings[] = {
    {WendrXValues::HarwareInfo_WendrAPartNumber_FromFirmware, 1},
    {WendrXValues::HarwareInfo_WendrBPartNumber_FromFirmware, 2},
    {WendrXValues::HarwareInfo_WendrCPartNumber_FromFirmware, 3},
};

// The type is a template argument because the function takes no parameters: each instantiation
// yields a plain function pointer with its housing built in. It must be a valid index of
// WendrXHousings.
template <std::uint16_t VariantType>
std::shared_ptr<const SimulatedRackVariant> WendrXVariant() {
    const WendrXHousing& housing = WendrXHousings[VariantType];
    // The model is passed twice because the rack and its bays report the same one.
    return std::make_shared<const SimulatedRackVariant>(std::string(housing.model), housing.bays,
                                                        std::string(housing.model), VariantType);
}

SimulatedRackHardwareConfiguration WendrXConfiguration(std::size_t channels) {
    // Only a count of exactly three gives the third I/O port; one or two channels give two.
    return {.analogMonitors = WendrXValues::AnalogMonitors,
            .ioPorts = channels == 3 ? WendrXValues::IoPortsWithThreeChannels : WendrXValues::IoPorts,
            .auxIoPorts = WendrXValues::AuxIoPorts};
}

template <std::uint16_t VariantType>
SimulatedRackUnitValues WendrXUnitValues() {
    // The configuration stays empty here because the port counts depend on the number of channels,
    // which only WendrXConfiguration receives.
    return {
        .configuration = {},
        .analogMonitor = {.motorChannel = 0,
                          .systemVariable = WendrXValues::DefaultAnalogMonitorSystemVariable_FromFirmware,
                          .scale = WendrXValues::DefaultAnalogMonitorScale_fromFirmware,
                          .offset = WendrXValues::DefaultAnalogMonitorOffset_FromFirmware},
        .auxIoPortMode = WendrXValues::DefaultAuxIoPortMode,
        .auxIoPortSoftwareStates = WendrXValues::DefaultAuxIoPortSoftwareStates,
        .digitalInputs = WendrXValues::InitialDigitalInputsState,
        .ioPort = {.mode = WendrXValues::DefaultIoPortMode_FromFirmware,
                   .triggerOutSource = WendrXValues::DefaultIoPortSource_FromFirmware},
        .display = {.knobSensitivity = WendrXValues::DefaultDisplayKnobSensitivity_FromFirmware,
                    .displayBrightness = WendrXValues::DefaultDisplayBrightness_FromFirmware,
                    .displayTimeout = WendrXValues::DefaultDisplayTimeout_FromFirmware,
                    .displayDimLevel = WendrXValues::DefaultDisplayBrightnessDimLevel_FromFirmware,
                    .reserved = {}},
        .hardwareInfo = {.partNumber = WendrXHousings[VariantType].model,
                         .hardwareType = WendrXValues::HardwareType,
                         .firmwareMajor = WendrXValues::FirmwareMajor,
                         .firmwareInterim = WendrXValues::FirmwareInterim,
                         .firmwareMinor = WendrXValues::FirmwareMinor,
                         .notes = WendrXValues::HarwareInfo_NotesFromFirmware,
                         .hardwareVersion = WendrXValues::HardwareVersion_Non_FPGA_TYPE_XC6SLX9,
                         .modificationState = 0,
                         .numberOfChannels = 0},
    };
}

// A bay carries the stage its entry names.
SimulationCreation WendrXBay(const DescribedSimulation::Channel& channel, const SimulatedRackChannelPlacement& placement,
                             const SimulatedControllerContext& context) {
    // Checked before the stage, so a bay that lacks a tick source and also names an unknown stage
    // is refused for the tick source.
    if (!context.ticks) {
        return SimulationCreation::NoTickSource();
    }
    const auto* stage = ConnectedProducts::SimulatedWendrXLogicalChannelStages::Find(channel.actuatorType);
    if (stage == nullptr) {
        return SimulationCreation::UnknownStage(channel.actuatorType);
    }
    // The stage is dereferenced only after the null check above. The second member stays empty
    // because there is no reason to report.
    return {SimulatedQelDevice::Make<SimulatedWendrXLogicalChannel>(channel.serialNumber, *stage, context.ticks,
                                                                    placement),
            {}};
}

template <std::uint16_t VariantType>
constexpr SimulatedRackProduct WendrXProduct() {
    return {
        .deviceType = WendrXIdentity::DeviceType,
        .description = WendrXIdentity::DeviceTypeDescription,
        .makeVariant = &WendrXVariant<VariantType>,
        .configure = &WendrXConfiguration,
        .values = &WendrXUnitValues<VariantType>,
        .rows = &SimulatedRackUnit::UnitResponderRows,
        .createChannel = &WendrXBay,
    };
}

// Static storage keeps each product alive for as long as a rack created from it may refer to it.
// The order must be that of WendrXHousings.
const SimulatedRackProduct WendrXProducts[] = {WendrXProduct<0>(), WendrXProduct<1>(), WendrXProduct<2>()};

}  // namespace

SimulationCreation SimulatedWendrX::Create(const DescribedSimulation& described,
                                           const SimulatedControllerContext& context) {
    // The comparison is exact, including case: "WENDRB" stops at type 1 and creates the rack with
    // two bays, while "wendrb" matches nothing.
    for (std::size_t type = 0; type < std::size(WendrXHousings); ++type) {
        if (WendrXHousings[type].model == described.partNumber) {
            return SimulatedRackUnit::Create(WendrXProducts[type], described, context);
        }
    }
    // Reached when no housing matches, which includes an empty part number.
    return SimulationCreation::Refused(Utilities::EscapedAndQuoted(described.partNumber) +
                                       " is no benchtop brushless rack");
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
