/*
 * Fills the hardware information record for a channel of the universal controller, taking the
 * model from the main unit's constants and the type, firmware and channel count from the brushless
 * channel's.
 */
#include "simulation/devices/simulatedwybxchannelrecords.h"

#include "simulation/devices/simulatedwybxbrushlesslogicalchannelconstants.h"
#include "simulation/devices/simulatedwybxconstants.h"
#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXChannelRecords {

namespace WybXChannelShared = SimulatedWybXBrushlessLogicalChannelConstants;

// Only the serial number and the notes differ between callers. Changing one of the brushless
// constants used here therefore changes what stepper channels report as well.
ZORV_HardwareInfo HardwareInfo(std::uint32_t serialNumber, std::string_view notes) {
    return SimulatedHardwareInfoConstants{
        .partNumber = SimulatedWybXConstants::HarwareInfo_WybXPartNumber_FromFirmware,
        .hardwareType = WybXChannelShared::HardwareType,
        .firmwareMajor = WybXChannelShared::FirmwareMajor,
        .firmwareInterim = WybXChannelShared::FirmwareInterim,
        .firmwareMinor = WybXChannelShared::FirmwareMinor,
        .notes = notes,
        .hardwareVersion = 0,
        .modificationState = 0,
        .numberOfChannels = WybXChannelShared::NumberOfChannels,
    }
        .ToRecord(serialNumber);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXChannelRecords
