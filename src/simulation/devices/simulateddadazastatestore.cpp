/*
 * Fills the state of a new simulated DadazA controller. Motion records come from the chosen stage,
 * panel and trigger records from the shared housing, and the remaining starting values from the
 * product's constants. Two small functions given to the general-move and jog slots adjust those
 * records when they are written. The hardware information is put together once, from the serial
 * number and the stage id, and does not change afterwards.
 */
#include "simulation/devices/simulateddadazastatestore.h"

#include <algorithm>

#include "productidentity/dadazaconstants.h"
#include "simulation/devices/simulateddadazaconstants.h"
#include "simulation/devices/simulatedtesselhousingrecords.h"
#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace Constants = SimulatedDadazAConstants;
namespace Housing = SimulatedTesselHousingRecords;
using DadazAIdentity = MotionControl::Devices::Products::DadazAConstants;

// The serial number and the stage id are the only inputs, so two controllers with the same stage
// differ here just by serial number.
ZORV_HardwareInfo MakeHardwareInfo(std::uint32_t serialNumber,
                                   MotionControl::Devices::ConnectedProducts::DcConnectedProductId stageId) {
    ZORV_HardwareInfo info = SimulatedHardwareInfoConstants{
        .partNumber = DadazAIdentity::PartNumber,
        .hardwareType = Constants::HardwareType,
        .firmwareMajor = Constants::FirmwareMajor,
        .firmwareInterim = Constants::FirmwareInterim,
        .firmwareMinor = Constants::FirmwareMinor,
        .notes = Constants::HarwareInfo_NotesFromFirmware,
        .hardwareVersion = DadazAIdentity::HardwareVersion_D_Board_Lcd,
        .modificationState = 0,
        .numberOfChannels = Constants::NumberOfChannels,
    }.ToRecord(serialNumber);
    // The stage id is split over two bytes, after ToRecord because that call creates the record
    // they go into. For an id of 0x0123 this byte becomes 0x23 and the next one 0x01; bits above
    // the lowest sixteen would be dropped.
    info.deviceDependentData[DadazAIdentity::HardwareInfoDeviceDependentDataStageIdentLSBIndex] =
        static_cast<std::uint8_t>(stageId & 0xFFu);
    info.deviceDependentData[DadazAIdentity::HardwareInfoDeviceDependentDataStageIdentMSBIndex] =
        static_cast<std::uint8_t>(stageId >> 8);
    return info;
}

ZORV_GeneralMoveParams NoNegativeBacklash(const ZORV_GeneralMoveParams& params) {
    ZORV_GeneralMoveParams kept = params;
    // The template argument is spelled out so that both operands convert to one type. A distance
    // of -500 becomes 0, while 0 and 1200 stay as they are.
    kept.backlashDistance = std::max<std::int32_t>(kept.backlashDistance, 0);
    return kept;
}

// Overwrites one field and keeps the rest, so a jog record with a minimum velocity of 1000 is
// accepted and stored with 0 rather than refused.
ZORV_JogParams FamilyMinVelocity(const ZORV_JogParams& params) {
    ZORV_JogParams kept = params;
    kept.minVelocity = Constants::JogMinVelocity_FromFirmware;
    return kept;
}

}  // namespace

// SimulatedStoreLock is the first base class, so the mutex exists before the slots take it and
// outlives them. The status record is filled by position: position, velocity, motor current,
// status bits. Velocity and current are both 16-bit, so the compiler would not notice them
// swapped.
SimulatedDadazAStateStore::SimulatedDadazAStateStore(std::uint32_t serialNumber,
                                                     const ConnectedProducts::SimulatedDadazAStage& stage)
    : DcPidParamsStoreSlot(storeMutex, stage.records.dcPid),
      DigitalOutputsStoreSlot(storeMutex, 0),
      GeneralMoveParamsStoreSlot(storeMutex, stage.records.generalMove, NoNegativeBacklash),
      HomeParamsStoreSlot(storeMutex, stage.records.home),
      JogParamsStoreSlot(storeMutex, stage.records.jog, FamilyMinVelocity),
      TesselIoTriggerParamsStoreSlot(storeMutex, Housing::IoTriggerParams()),
      TesselMmiParamsStoreSlot(storeMutex, Housing::MmiParams(stage.records.joystickMaxVelocity,
                                                                  stage.records.joystickAcceleration)),
      TesselPositionTriggerParamsStoreSlot(storeMutex, Housing::PositionTriggerParams()),
      LimitSwitchParamsStoreSlot(storeMutex, stage.records.limitSwitch),
      MoveAbsoluteParamsStoreSlot(storeMutex, {Constants::DefaultAbsolutePosition_FromFirmware}),
      MoveRelativeParamsStoreSlot(storeMutex, {Constants::DefaultRelativePosition_FromFirmware}),
      VelocityParamsStoreSlot(storeMutex, stage.records.velocity),
      UniversalStatusWithEnableStoreSlot(storeMutex, {Constants::InitialPosition_FromFirmware,
                                            Constants::InitialVelocity_FromFirmware,
                                            Constants::InitialMotorCurrent_FromFirmware, Constants::InitialStatusBits}),
      hardwareInfo_(MakeHardwareInfo(serialNumber, stage.identity.id)),
      maxPosition_(stage.maxPosition),
      rotary_(stage.rotary) {}

}  // namespace Corvelin::MotionControl::Simulation::Devices
