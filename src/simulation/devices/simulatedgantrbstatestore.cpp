/*
 * Keeps the state of the simulated stepper controller, with position, status bits and enable state
 * all held in one stepper status record. The universal status is a view of that record: it is
 * built on reading, and a write is carried back field by field in UpdateUniversalStatus, which
 * SetUniversalStatus also uses. The enable state is one bit of the same word, so the two kinds of
 * access affect each other. The encoder counter is a separate cell, scaled only when read.
 */
#include "simulation/devices/simulatedgantrbstatestore.h"

#include <algorithm>
#include <cstddef>

#include "productidentity/gantrbconstants.h"
#include "simulation/devices/simulatedgantrbconstants.h"
#include "simulation/devices/simulatedtesselhousingrecords.h"
#include "simulation/simulatedhardwareinfoconstants.h"
#include "simulation/simulatedscaledencodercount.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace GantrBValues = SimulatedGantrBConstants;
namespace GantrBHousing = SimulatedTesselHousingRecords;
using GantrBIdentity = MotionControl::Devices::Products::GantrBConstants;

// Turns an index counted from the device-dependent data into an offset from the start of the whole
// record, which is what HardwareInfo needs for its byte writes.
constexpr std::size_t GantrBStageIdLowByte =
    GantrBIdentity::RecordByteOfDeviceDependentIndex(GantrBIdentity::HardwareInfoDeviceDependentDataStageIdentLSBIndex);
constexpr std::size_t GantrBStageIdHighByte =
    GantrBIdentity::RecordByteOfDeviceDependentIndex(GantrBIdentity::HardwareInfoDeviceDependentDataStageIdentMSBIndex);
// HardwareInfo writes these two bytes with no check at run time. If the host's constants move
// outside the record, the build stops here instead of the write landing in other memory.
static_assert(GantrBStageIdLowByte < sizeof(ZORV_HardwareInfo) && GantrBStageIdHighByte < sizeof(ZORV_HardwareInfo),
              "the stage id lies within the hardware information");

ZORV_GeneralMoveParams GantrBNoNegativeBacklash(const ZORV_GeneralMoveParams& params) {
    ZORV_GeneralMoveParams kept = params;
    kept.backlashDistance = std::max<std::int32_t>(kept.backlashDistance, 0);
    return kept;
}

// Whatever minimum velocity a host writes is dropped; the record reads back with 0.
ZORV_JogParams GantrBNoJogMinVelocity(const ZORV_JogParams& params) {
    ZORV_JogParams kept = params;
    kept.minVelocity = 0;
    return kept;
}

// The top bit of the status word. It is set in InitialStatusBits (0x80300000), so a new store
// reports its channel as enabled.
constexpr std::uint32_t GantrBEnabledBit = 0x80000000u;

}  // namespace

// The stage id goes in after ToRecord has filled the record, split into two bytes: an id of 0x0123
// puts 0x23 at the low position and 0x01 at the high one.
ZORV_HardwareInfo SimulatedGantrBStateStore::HardwareInfo(std::uint32_t serialNumber, std::uint16_t stageId) {
    ZORV_HardwareInfo record = SimulatedHardwareInfoConstants{
        .partNumber = GantrBIdentity::PartNumber,
        .hardwareType = GantrBValues::HardwareType,
        .firmwareMajor = GantrBValues::FirmwareMajor,
        .firmwareInterim = GantrBValues::FirmwareInterim,
        .firmwareMinor = GantrBValues::FirmwareMinor,
        .notes = GantrBValues::HarwareInfo_NotesFromFirmware,
        .hardwareVersion = GantrBIdentity::HardwareVersion,
        .modificationState = 0,
        .numberOfChannels = GantrBValues::NumberOfChannels,
    }
                                   .ToRecord(serialNumber);
    // The positions are counted from the device-dependent data but lie past
    // its end: written through the whole record's bytes.
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    bytes[GantrBStageIdLowByte] = static_cast<unsigned char>(stageId & 0xFFu);
    bytes[GantrBStageIdHighByte] = static_cast<unsigned char>(stageId >> 8);
    return record;
}

// The cell keeps the unscaled count. The two factors multiply to about 284.44, so a stored 10
// reads back as about 2844.
std::int32_t SimulatedGantrBStateStore::GetEncoderCounter() {
    return SimulatedScaledEncoderCount(encoderCounter_.Read(), GantrBValues::EncoderMicrostepsPerFullStep_FromFirmware,
                                       GantrBValues::EncoderCounterConversionFactor_FromFirmware);
}

// Only the general move and jog slots get an adjusting function; the home, limit switch and
// velocity records are passed without one.
SimulatedGantrBStateStore::SimulatedGantrBStateStore(std::uint32_t serialNumber,
                                                     const ConnectedProducts::SimulatedGantrBStage& stage)
    : DigitalOutputsStoreSlot(storeMutex, 0),
      GeneralMoveParamsStoreSlot(storeMutex, stage.records.generalMove, GantrBNoNegativeBacklash),
      HomeParamsStoreSlot(storeMutex, stage.records.home),
      JogParamsStoreSlot(storeMutex, stage.records.jog, GantrBNoJogMinVelocity),
      TesselIoTriggerParamsStoreSlot(storeMutex, GantrBHousing::IoTriggerParams()),
      // The controller's own panel record, with the stage's joystick values;
      // the stage's panel record is not read.
      TesselMmiParamsStoreSlot(storeMutex, GantrBHousing::MmiParams(stage.records.joystickMaxVelocity,
                                                                    stage.records.joystickAcceleration)),
      TesselPositionTriggerParamsStoreSlot(storeMutex, GantrBHousing::PositionTriggerParams()),
      LimitSwitchParamsStoreSlot(storeMutex, stage.records.limitSwitch),
      MoveAbsoluteParamsStoreSlot(storeMutex, {GantrBValues::DefaultAbsolutePosition_FromFirmware}),
      MoveRelativeParamsStoreSlot(storeMutex, {GantrBValues::DefaultRelativePosition_FromFirmware}),
      VelocityParamsStoreSlot(storeMutex, stage.records.velocity),
      BowIndexStoreSlot(storeMutex, 0),
      PowerParamsStoreSlot(storeMutex, {GantrBValues::DefaultPowerParams_RestFactor_FromFirmware,
                                        GantrBValues::DefaultPowerParams_MoveFactor_FromFirmware}),
      TesselMmiLockStateStoreSlot(storeMutex, GantrBValues::DefaultTesselMmiLockState),
      hardwareInfo_(HardwareInfo(serialNumber, stage.identity.id)),
      // Whole microsteps, toward zero.
      maxPosition_(static_cast<std::int32_t>(stage.maxPosition)),
      rotary_(stage.rotary),
      status_(storeMutex, {GantrBValues::InitialPosition_FromFirmware, 0, GantrBValues::InitialStatusBits}),
      encoderCounter_(storeMutex, 0) {}

// Returns 1 for enabled and 2 for disabled. There is no separate flag, so a universal status
// written without the top bit also disables the channel.
ZORV_EnableState SimulatedGantrBStateStore::GetChannelEnableState() {
    return (status_.Read().statusBits & GantrBEnabledBit) != 0 ? 1 : 2;
}

// Any state other than 1 disables. Only the one bit changes: 0x80300000 becomes 0x00300000 on 2
// and returns to 0x80300000 on 1.
void SimulatedGantrBStateStore::SetChannelEnableState(const ZORV_EnableState& state) {
    status_.Update([state](ZORV_StepperStatus& status) {
        status.statusBits = state == 1 ? (status.statusBits | GantrBEnabledBit) : (status.statusBits & ~GantrBEnabledBit);
    });
}

// The record is read once, so position and bits belong to the same moment. The two fields between
// them have no source here and are 0.
ZORV_UniversalStatus SimulatedGantrBStateStore::GetUniversalStatus() {
    const ZORV_StepperStatus status = status_.Read();
    return {status.position, 0, 0, status.statusBits};
}

void SimulatedGantrBStateStore::SetUniversalStatus(const ZORV_UniversalStatus& status) {
    UpdateUniversalStatus([&status](ZORV_UniversalStatus& stored) { stored = status; });
}

// The change runs on a temporary universal status, with the mutex held until after the
// notification. Only position and status bits are copied back, so values it sets in the two middle
// fields are lost.
void SimulatedGantrBStateStore::UpdateUniversalStatus(const std::function<void(ZORV_UniversalStatus&)>& change) {
    std::lock_guard lock(storeMutex);
    status_.Update([&change](ZORV_StepperStatus& stored) {
        ZORV_UniversalStatus universal{stored.position, 0, 0, stored.statusBits};
        change(universal);
        stored.position = universal.position;
        // Cleared on each write through here, even if the change set it: 0x80302000 is stored as
        // 0x80300000.
        stored.statusBits = universal.statusBits & ~GantrBValues::SettledBit;
    });
    // Sent after the update, so a listener that then reads the status finds the new values. It is
    // sent even when the change altered nothing.
    notifications_.Notify(ZORV_NotificationId_StepperStatusChanged, 0, 0);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
