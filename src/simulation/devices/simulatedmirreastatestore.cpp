/*
 * Fills the solenoid controller's records with their starting values and derives the channel
 * enable state from the status bits. The slots that the class inherits hold the records and share
 * one mutex, storeMutex. Enabling or disabling the channel is therefore a read and a write of the
 * solenoid status record, held together by that lock.
 */
#include "simulation/devices/simulatedmirreastatestore.h"

#include <mutex>

#include "simulation/devices/simulatedmirreaconstants.h"
#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace MirreAValues = SimulatedMirreAConstants;

// Only the serial number differs between units; the rest is constant.
ZORV_HardwareInfo MirreAHardwareInfo(std::uint32_t serialNumber) {
    return SimulatedHardwareInfoConstants{
        .partNumber = MirreAValues::HarwareInfo_PartNumberFromFirmware,
        .hardwareType = MirreAValues::HardwareType,
        .firmwareMajor = MirreAValues::FirmwareMajor,
        .firmwareInterim = MirreAValues::FirmwareInterim,
        .firmwareMinor = MirreAValues::FirmwareMinor,
        .notes = MirreAValues::HarwareInfo_NotesFromFirmware,
        .hardwareVersion = 0,
        .modificationState = 0,
        .numberOfChannels = MirreAValues::NumberOfChannels,
    }.ToRecord(serialNumber);
}

ZORV_TesselIoTriggerParams MirreAIoTriggerParams() {
    // The empty braces initialize the whole record, so fields not assigned below do not hold
    // indeterminate values.
    ZORV_TesselIoTriggerParams params{};
    params.trigger1Mode = MirreAValues::TesselIoTriggerParams_Trigger1Mode;
    params.trigger1Polarity = MirreAValues::TesselIoTriggerParams_Trigger1Polarity;
    params.trigger2Mode = MirreAValues::TesselIoTriggerParams_Trigger2Mode;
    params.trigger2Polarity = MirreAValues::TesselIoTriggerParams_Trigger2Polarity;
    return params;
}

ZORV_TesselMmiParams MirreAMmiParams() {
    ZORV_TesselMmiParams params{};
    params.joystickMode = 1;
    params.joystickDirectionSense = 1;
    params.displayBrightness = MirreAValues::DefaultDisplayBrightness_FromFirmware;
    // count() gives the minutes, 10 by default. The cast narrows from 64 bits, so the constant
    // must not exceed 65535.
    params.displayTimeout = static_cast<std::uint16_t>(MirreAValues::DefaultDisplayTimeout_FromFirmware.count());
    params.displayDimLevel = MirreAValues::DefaultDisplayBrightnessDimLevel_FromFirmware;
    return params;
}

}  // namespace

// Every slot gets the same storeMutex, which lets one lock span several record accesses. The cycle
// and status records are filled by position: on time, off time, cycles for the first; two zeros
// and then the status bits for the second.
SimulatedMirreAStateStore::SimulatedMirreAStateStore(std::uint32_t serialNumber)
    : TesselIoTriggerParamsStoreSlot(storeMutex, MirreAIoTriggerParams()),
      TesselMmiParamsStoreSlot(storeMutex, MirreAMmiParams()),
      SimulatedAvModesStoreSlot(storeMutex, 0),
      SimulatedSolenoidCycleParamsStoreSlot(storeMutex, {MirreAValues::SolenoidOnTimer_FromFirmware,
                                                         MirreAValues::SolenoidOffTimer_FromFirmware,
                                                         MirreAValues::SolenoidCycles_FromFirmware}),
      SimulatedSolenoidInterlockModeStoreSlot(storeMutex, MirreAValues::SolenoidInterlockMode_FromFirmware),
      SimulatedSolenoidOperatingModeStoreSlot(storeMutex, MirreAValues::SolenoidOperatingMode_FromFirmware),
      SimulatedSolenoidStateStoreSlot(storeMutex, MirreAValues::SolenoidState),
      SimulatedSolenoidStatusStoreSlot(storeMutex, {0, 0, MirreAValues::InitialStatusBits}),
      hardwareInfo_(MirreAHardwareInfo(serialNumber)) {}

// The enable state is not stored separately, so it cannot disagree with the status record. The
// initial 0xB0303001 has the top bit set and gives 1; with that bit cleared, 0x30303001 gives 2.
ZORV_EnableState SimulatedMirreAStateStore::GetChannelEnableState() {
    return (GetSolenoidStatus().statusBits & MirreAValues::ChannelEnabledStatusBit) != 0 ? 1 : 2;
}

void SimulatedMirreAStateStore::SetChannelEnableState(const ZORV_EnableState& state) {
    // One step under the store's lock, so an engine write cannot come
    // between the read and the write.
    std::lock_guard lock(storeMutex);
    // A local copy of the whole record, so the fields and bits not touched here are written back
    // as they were read.
    ZORV_SolenoidStatus status = GetSolenoidStatus();
    // Only 1 enables; any other value, 0 included, disables. From 0xB0303001, state 2 leaves
    // 0x30303001, and state 1 then brings the first value back.
    status.statusBits = state == 1 ? (status.statusBits | MirreAValues::ChannelEnabledStatusBit)
                                   : (status.statusBits & ~MirreAValues::ChannelEnabledStatusBit);
    SetSolenoidStatus(status);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
