/*
 * Builds the starting state of one benchtop piezo channel from two sets of constants. The
 * channel's own set gives its part number, type, notes and drive defaults, while the rack's set
 * gives the firmware version, hardware version and modification state. The state store copies each
 * field into its slot once, so a later change to a constant reaches only stores built afterwards.
 */
#include "simulation/devices/simulatedyarrixlogicalchannelinitialconditions.h"

#include "simulation/devices/simulatedyarrixconstants.h"
#include "simulation/devices/simulatedyarrixlogicalchannelconstants.h"
#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

SimulatedYarriXLogicalChannelInitialConditions SimulatedYarriXLogicalChannelInitialConditions::For(
    std::uint32_t serialNumber) {
    namespace Channel = SimulatedYarriXLogicalChannelConstants;
    namespace Rack = SimulatedYarriXConstants;
    // Designated initialisers must follow the declaration order in the header, or this does not
    // compile. The serial number enters only through ToRecord, so two channels differ in nothing
    // but their hardware record. Both slew rates start from the one default, 200, and the voltage
    // pair starts as 1000 tenths of a volt with a limit value of 8.
    return {
        .hardwareInfo = SimulatedHardwareInfoConstants{.partNumber = Channel::HardwareInfo_PartNumber_FromFirmware,
                                                       .hardwareType = Channel::HardwareType,
                                                       .firmwareMajor = Rack::FirmwareMajor,
                                                       .firmwareInterim = Rack::FirmwareInterim,
                                                       .firmwareMinor = Rack::FirmwareMinor,
                                                       .notes = Channel::HardwareInfo_Notes_FromFirmware,
                                                       .hardwareVersion = Rack::HardwareInfo_HardwareVersion_FromFirmware,
                                                       .modificationState =
                                                           Rack::HardwareInfo_ModificationState_FromFirmware,
                                                       .numberOfChannels = Channel::NumberOfChannels}
                            .ToRecord(serialNumber),
        .maxOutputVoltage = {Channel::DefaultMaxOutputVoltage_FromFirmware,
                             Channel::DefaultMaxOutputVoltageLimit_FromFirmware},
        .maxTravel = Channel::DefaultMaxTravel_FromFirmware,
        .controlSource = {Channel::DefaultOutputVoltageControlSource_FromFirmware},
        .positionLoop = {Channel::DefaultPositionLoopProportional_FromFirmware,
                         Channel::DefaultPositionLoopIntegral_FromFirmware},
        .slewRates = {Channel::DefaultSlewRate_FromFirmware, Channel::DefaultSlewRate_FromFirmware},
        .positionControlMode = Channel::DefaultPositionControlMode,
        .status = {0, 0, Channel::InitialStatusBits},
    };
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
