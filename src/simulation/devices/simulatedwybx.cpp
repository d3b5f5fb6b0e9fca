/*
 * Describes the universal motor controller as a table of values and functions that the shared rack
 * code works from. Create passes that table, with the described simulation and the context, to
 * SimulatedRackUnit::Create, which does the building. The functions in the table give the variant,
 * the port counts for a number of channels, the main unit's starting values and each channel
 * device. None of them keeps state, and the table itself is constant, so separate creations share
 * nothing that can change here.
 */
#include "simulation/devices/simulatedwybx.h"

#include <memory>
#include <string>

#include "productidentity/wybxconstants.h"
#include "simulation/connectedproducts/simulatedwybxbrushlessstages.h"
#include "simulation/connectedproducts/simulatedwybxstepperstages.h"
#include "simulation/devices/simulatedwybxbrushlesslogicalchannel.h"
#include "simulation/devices/simulatedwybxstepperlogicalchannel.h"
#include "simulation/devices/simulatedwybxconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace WybXValues = SimulatedWybXConstants;
using WybXIdentity = MotionControl::Devices::Products::WybXConstants;

// Each call makes a new variant object, owned by whoever holds the returned pointer. The same part
// number is passed twice, as first and third argument, so both uses of it report one model; the
// explicit std::string copies are needed because the constants are string views.
std::shared_ptr<const SimulatedRackVariant> WybXVariant() {
    return std::make_shared<const SimulatedRackVariant>(std::string(WybXValues::HarwareInfo_WybXPartNumber_FromFirmware),
                                                        WybXValues::WybXVariants,
                                                        std::string(WybXValues::HarwareInfo_WybXPartNumber_FromFirmware),
                                                        WybXValues::VariantType);
}

// Only a count of exactly 3 selects the larger I/O port number: 3 channels give 3 ports, while 2,
// or any other count, gives 2. Analog monitors and auxiliary ports do not depend on the count.
SimulatedRackHardwareConfiguration WybXConfiguration(std::size_t channels) {
    return {.analogMonitors = WybXValues::AnalogMonitors,
            .ioPorts = channels == 3 ? WybXValues::IoPortsWithThreeChannels : WybXValues::IoPorts,
            .auxIoPorts = WybXValues::AuxIoPorts};
}

// Takes no argument, so nothing that depends on the channel count can be set here: configuration
// stays value-initialised and numberOfChannels is 0, while WybXConfiguration works out the port
// counts. Designated initialisers must follow the declaration order of the fields, so a new value
// has to go in at its matching place.
SimulatedRackUnitValues WybXUnitValues() {
    return {
        .configuration = {},
        .analogMonitor = {.motorChannel = 0,
                          .systemVariable = WybXValues::DefaultAnalogMonitorSystemVariable_FromFirmware,
                          .scale = WybXValues::DefaultAnalogMonitorScale_fromFirmware,
                          .offset = WybXValues::DefaultAnalogMonitorOffset_FromFirmware},
        .auxIoPortMode = WybXValues::DefaultAuxIoPortMode,
        .auxIoPortSoftwareStates = WybXValues::DefaultAuxIoPortSoftwareStates,
        .digitalInputs = WybXValues::InitialDigitalInputsState,
        .ioPort = {.mode = WybXValues::DefaultIoPortMode_FromFirmware,
                   .triggerOutSource = WybXValues::DefaultIoPortSource_FromFirmware},
        .display = {.knobSensitivity = WybXValues::DefaultDisplayKnobSensitivity_FromFirmware,
                    .displayBrightness = WybXValues::DefaultDisplayBrightness_FromFirmware,
                    .displayTimeout = WybXValues::DefaultDisplayTimeout_FromFirmware,
                    .displayDimLevel = WybXValues::DefaultDisplayBrightnessDimLevel_FromFirmware,
                    .reserved = {}},
        .hardwareInfo = {.partNumber = WybXValues::HarwareInfo_WybXPartNumber_FromFirmware,
                         .hardwareType = WybXValues::HardwareType,
                         .firmwareMajor = WybXValues::FirmwareMajor,
                         .firmwareInterim = WybXValues::FirmwareInterim,
                         .firmwareMinor = WybXValues::FirmwareMinor,
                         .notes = WybXValues::HarwareInfo_NotesFromFirmware,
                         .hardwareVersion = WybXValues::HardwareVersion,
                         .modificationState = 0,
                         .numberOfChannels = 0},
    };
}

// A brushless channel carries the stage its entry names (refused for a
// name it does not know); a stepper channel carries its actuator, whatever
// the name.
SimulationCreation WybXChannel(const DescribedSimulation::Channel& channel,
                               const SimulatedRackChannelPlacement& placement,
                               const SimulatedControllerContext& context) {
    // Checked before the kind is looked at, because both kinds of channel are built with the tick
    // source. A channel that lacks ticks and also names an unknown stage is therefore refused for
    // the ticks.
    if (!context.ticks) {
        return SimulationCreation::NoTickSource();
    }
    // The result of For is used without a check, unlike the brushless lookup below, so an actuator
    // name never causes a refusal on this path.
    if (channel.kind == DescribedSimulation::ChannelKind::Stepper) {
        return {SimulatedQelDevice::Make<SimulatedWybXStepperLogicalChannel>(
                    channel.serialNumber, ConnectedProducts::SimulatedWybXStepperStages::For(channel.actuatorType),
                    context.ticks, placement),
                {}};
    }
    // Any kind other than Stepper reaches this lookup. Find reports an unknown name as null, so
    // the test must stay ahead of the dereference in the Make call; the refusal carries the name
    // that was asked for.
    const auto* stage = ConnectedProducts::SimulatedWybXBrushlessStages::Find(channel.actuatorType);
    if (stage == nullptr) {
        return SimulationCreation::UnknownStage(channel.actuatorType);
    }
    return {SimulatedQelDevice::Make<SimulatedWybXBrushlessLogicalChannel>(channel.serialNumber, *stage, context.ticks,
                                                                           placement),
            {}};
}

// Must stand after the functions whose addresses it takes. Product returns a reference to this one
// object, which stays valid until the program ends.
const SimulatedRackProduct WybXProduct{
    .deviceType = WybXIdentity::DeviceType,
    .description = WybXIdentity::DeviceTypeDescription,
    .makeVariant = &WybXVariant,
    .configure = &WybXConfiguration,
    .values = &WybXUnitValues,
    .rows = &SimulatedRackUnit::UnitResponderRows,
    .createChannel = &WybXChannel,
};

}  // namespace

const SimulatedRackProduct& SimulatedWybX::Product() { return WybXProduct; }

SimulationCreation SimulatedWybX::Create(const DescribedSimulation& described,
                                         const SimulatedControllerContext& context) {
    return SimulatedRackUnit::Create(WybXProduct, described, context);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
