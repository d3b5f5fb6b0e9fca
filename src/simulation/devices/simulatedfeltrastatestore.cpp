/*
 * Builds the starting state of the simulated brushless controller from a stage's records and the
 * product's constants, then keeps what is written within what the firmware would hold. The
 * constructor hands the slots the shared mutex, a first value and, for five of them, an adjusting
 * function that takes a record and returns a corrected copy. The stage-axis record has no such
 * function: SetStageAxisParams edits its cell in place against travel limits saved at
 * construction. An unsuitable field is replaced without an error, so a host sees the difference
 * only when it reads the record back.
 */
#include "simulation/devices/simulatedfeltrastatestore.h"

#include <algorithm>
#include <string>

#include "productidentity/feltraconstants.h"
#include "simulation/connectedproducts/simulatedfeltrastages.h"
#include "simulation/devices/simulatedfeltraconstants.h"
#include "simulation/devices/simulatedtesselhousingrecords.h"
#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace FeltrAValues = SimulatedFeltrAConstants;
namespace FeltrAFamily = ConnectedProducts::SimulatedFeltrAStages;
namespace FeltrAHousing = SimulatedTesselHousingRecords;
using FeltrAIdentity = MotionControl::Devices::Products::FeltrAConstants;

// All twelve device-dependent bytes zero: the stage is identified from its
// stage-axis record, not from the hardware information.
ZORV_HardwareInfo FeltrAHardwareInfo(std::uint32_t serialNumber) {
    // The inputs are constants except the serial number, so two simulated units differ in this
    // record only by what ToRecord makes of that number.
    return SimulatedHardwareInfoConstants{
        .partNumber = FeltrAIdentity::PartNumber,
        .hardwareType = FeltrAValues::HardwareType,
        .firmwareMajor = FeltrAValues::FirmwareMajor,
        .firmwareInterim = FeltrAValues::FirmwareInterim,
        .firmwareMinor = FeltrAValues::FirmwareMinor,
        .notes = FeltrAValues::HarwareInfo_NotesFromFirmware,
        .hardwareVersion = FeltrAIdentity::HardwareVersion,
        .modificationState = 0,
        .numberOfChannels = FeltrAValues::NumberOfChannels,
    }
        .ToRecord(serialNumber);
}

// A host may write another limit switch or an offset of 500; the copy goes on with the reverse
// switch and 0, while its remaining fields pass through as written.
ZORV_HomeParams FeltrAHomeOnReverseSwitch(const ZORV_HomeParams& params) {
    ZORV_HomeParams kept = params;
    kept.limitSwitch = ZORV_HomeLimitSwitch_Reverse;
    kept.offsetDistance = 0;
    return kept;
}

// The written minimum velocity is replaced outright, not clamped, so a smaller and a larger value
// are both lost.
ZORV_JogParams FeltrAFamilyMinVelocity(const ZORV_JogParams& params) {
    ZORV_JogParams kept = params;
    kept.minVelocity = FeltrAFamily::MinVelocity_FromFirmware;
    return kept;
}

// A distance of -200 becomes 0 and 150 stays 150. Naming the type for std::max lets the field and
// the literal 0 be compared even if their types differ.
ZORV_GeneralMoveParams FeltrANoNegativeBacklash(const ZORV_GeneralMoveParams& params) {
    ZORV_GeneralMoveParams kept = params;
    kept.backlashDistance = std::max<std::int32_t>(kept.backlashDistance, 0);
    return kept;
}

// The firmware keeps no third preset position and no joystick
// sensitivity.
ZORV_TesselMmiParams FeltrANoThirdPreset(const ZORV_TesselMmiParams& params) {
    ZORV_TesselMmiParams kept = params;
    kept.presetPosition3 = 0;
    kept.joystickSensitivity = 0;
    return kept;
}

// As with the jog record, the written bias has no effect, but the other fields of the same write
// do.
ZORV_MotorOutputParams FeltrAFamilyMotorBias(const ZORV_MotorOutputParams& params) {
    ZORV_MotorOutputParams kept = params;
    kept.motorBias = FeltrAFamily::MotorOutputParams_MotorBias_FromFirmware;
    return kept;
}

}  // namespace

// Base classes are initialised before members, and both in the order of the class declaration, not
// of this list. SimulatedStoreLock is the first base there, so the mutex exists before a slot
// takes it; keep it first.
SimulatedFeltrAStateStore::SimulatedFeltrAStateStore(std::uint32_t serialNumber,
                                                     const ConnectedProducts::SimulatedFeltrAStage& stage)
    : DigitalOutputsStoreSlot(storeMutex, 0),
      GeneralMoveParamsStoreSlot(storeMutex, stage.records.generalMove, FeltrANoNegativeBacklash),
      HomeParamsStoreSlot(storeMutex, stage.records.home, FeltrAHomeOnReverseSwitch),
      JogParamsStoreSlot(storeMutex, stage.records.jog, FeltrAFamilyMinVelocity),
      TesselIoTriggerParamsStoreSlot(storeMutex, FeltrAHousing::IoTriggerParams()),
      // The joystick moves at the stage's velocity and acceleration.
      TesselMmiParamsStoreSlot(storeMutex,
                               FeltrAHousing::MmiParams(stage.records.velocity.maxVelocity,
                                                        stage.records.velocity.acceleration),
                               FeltrANoThirdPreset),
      TesselPositionTriggerParamsStoreSlot(storeMutex, FeltrAHousing::PositionTriggerParams()),
      MoveAbsoluteParamsStoreSlot(storeMutex, {FeltrAValues::DefaultAbsolutePosition_FromFirmware}),
      MoveRelativeParamsStoreSlot(storeMutex, {FeltrAValues::DefaultRelativePosition_FromFirmware}),
      CurrentLoopParamsStoreSlot(storeMutex, {{0, stage.records.currentLoop}}),
      SimulatedMotorOutputParamsStoreSlot(storeMutex, stage.records.motorOutput, FeltrAFamilyMotorBias),
      PositionLoopParamsStoreSlot(storeMutex, {{0, stage.records.positionLoop}}),
      SimulatedTrackSettleParamsStoreSlot(storeMutex, stage.records.trackSettle),
      VelocityParamsStoreSlot(storeMutex, stage.records.velocity),
      UniversalStatusWithEnableStoreSlot(storeMutex, {FeltrAValues::InitialPosition_FromFirmware,
                                                      FeltrAValues::InitialVelocity_FromFirmware, 0,
                                                      FeltrAValues::InitialStatusBits}),
      hardwareInfo_(FeltrAHardwareInfo(serialNumber)),
      limitSwitch_(stage.records.limitSwitch),
      maxPosition_(stage.maxPosition),
      rotary_(stage.rotary),
      stageMinPosition_(stage.records.stageAxis.minPosition),
      stageMaxPosition_(stage.records.stageAxis.maxPosition),
      stageAxis_(storeMutex, stage.records.stageAxis) {}

// The limits are the stage's own, not the last ones written, so a narrowed travel can be widened
// again. With a stage travel of 0 to 1000, writing -50 to 800 stores 0 to 800, and then writing
// 100 to 2000 stores 100 to 1000.
void SimulatedFeltrAStateStore::SetStageAxisParams(const ZORV_StageAxisParams& params) {
    stageAxis_.Update([this, &params](ZORV_StageAxisParams& stored) {
        stored.minPosition = std::max(params.minPosition, stageMinPosition_);
        stored.maxPosition = std::min(params.maxPosition, stageMaxPosition_);
    });
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
