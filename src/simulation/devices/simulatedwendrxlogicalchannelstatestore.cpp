/*
 * Builds the starting state of one rack bay and supplies the functions that correct some of its
 * records on write. The constructor hands each slot base the shared mutex and a starting value
 * taken from the stage, the bay's constants or the common brushless records; a few slots also get
 * an adjusting function. From then on the slots serve their own records, while hardware
 * information, limit switches, travel and the rotary flag sit in const members that are filled
 * once.
 */
#include "simulation/devices/simulatedwendrxlogicalchannelstatestore.h"

#include <string>

#include "simulation/devices/simulatedbrushlesschannelrecords.h"
#include "simulation/devices/simulatedwendrxlogicalchannelconstants.h"
#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace WendrXBayValues = SimulatedWendrXLogicalChannelConstants;
using WendrXBayStage = ConnectedProducts::SimulatedBrushlessChannelStage;
using WendrXBayRecords = SimulatedBrushlessChannelRecords;

// The model is the rack's; the device-dependent bytes stay 0.
ZORV_HardwareInfo WendrXBayHardwareInfo(std::uint32_t serialNumber, const SimulatedRackVariant* variant) {
    // A null variant is a valid input and yields an empty model. The text is held in a named local
    // so that its characters still exist when ToRecord runs at the end of the return expression.
    const std::string model = variant != nullptr ? variant->GetChildPartNumber() : std::string();
    return SimulatedHardwareInfoConstants{
        .partNumber = model,
        .hardwareType = WendrXBayValues::HardwareType,
        .firmwareMajor = WendrXBayValues::FirmwareMajor,
        .firmwareInterim = WendrXBayValues::FirmwareInterim,
        .firmwareMinor = WendrXBayValues::FirmwareMinor,
        .notes = WendrXBayValues::HarwareInfo_NotesFromFirmware,
        .hardwareVersion = WendrXBayValues::HardwareVersion,
        .modificationState = 0,
        .numberOfChannels = WendrXBayValues::NumberOfChannels,
    }
        .ToRecord(serialNumber);
}

// Works on a copy, so the caller's record is untouched and every field not named here passes
// through as written. For example, a home record written with an offset of 500 is kept with offset
// 0, but with its other settings, apart from the limit switch, as sent.
ZORV_HomeParams WendrXBayHome(const ZORV_HomeParams& params) {
    ZORV_HomeParams kept = params;
    kept.limitSwitch = WendrXBayValues::HomeLimitSwitch_FromFirmware;
    kept.offsetDistance = WendrXBayValues::HomeOffset_FromFirmware;
    return kept;
}

// Only the minimum velocity is forced; the rest of the jog record is kept as the host sent it.
ZORV_JogParams WendrXBayJog(const ZORV_JogParams& params) {
    ZORV_JogParams kept = params;
    kept.minVelocity = WendrXBayValues::JogMinVelocity_FromFirmware;
    return kept;
}

// The bias is replaced whatever its value, so a host that writes one and reads the record back
// sees the constant and not its own number.
ZORV_MotorOutputParams WendrXBayMotorOutput(const ZORV_MotorOutputParams& params) {
    ZORV_MotorOutputParams kept = params;
    kept.motorBias = WendrXBayValues::MotorOutputParams_MotorBias_FromFirmware;
    return kept;
}

}  // namespace

// SimulatedStoreLock is the first non-virtual base, so storeMutex exists before any slot receives
// it; keep it ahead of the slots in the class's base list. The three position-loop scenarios start
// from one and the same record, whereas current-loop scenarios 1 and 2 start from different ones.
// AddedOnWrite lets both tables grow beyond these keys.
SimulatedWendrXLogicalChannelStateStore::SimulatedWendrXLogicalChannelStateStore(std::uint32_t serialNumber,
                                                                                 const WendrXBayStage& stage,
                                                                                 const SimulatedRackVariant* variant)
    : GeneralMoveParamsStoreSlot(storeMutex, stage.records.generalMove, WendrXBayRecords::NoNegativeBacklash),
      HomeParamsStoreSlot(storeMutex, stage.records.home, WendrXBayHome),
      JogParamsStoreSlot(storeMutex, stage.records.jog, WendrXBayJog),
      MoveAbsoluteParamsStoreSlot(storeMutex, {WendrXBayValues::DefaultAbsolutePosition_FromFirmware}),
      MoveRelativeParamsStoreSlot(storeMutex, {WendrXBayValues::DefaultRelativePosition_FromFirmware}),
      CurrentLoopParamsStoreSlot(storeMutex, {{1, stage.records.currentLoop}, {2, stage.settledCurrentLoop}},
                                 SimulatedIndexedKeys::AddedOnWrite),
      SimulatedIoTriggerParamsStoreSlot(storeMutex, WendrXBayRecords::IoTrigger()),
      SimulatedLcdMoveParamsStoreSlot(storeMutex, WendrXBayRecords::Knob(stage)),
      SimulatedJoystickParamsStoreSlot(storeMutex, stage.joystick),
      SimulatedMotorOutputParamsStoreSlot(storeMutex, stage.records.motorOutput, WendrXBayMotorOutput),
      PositionLoopParamsStoreSlot(storeMutex,
                                  {{1, stage.records.positionLoop},
                                   {2, stage.records.positionLoop},
                                   {3, stage.records.positionLoop}},
                                  SimulatedIndexedKeys::AddedOnWrite),
      SimulatedProfileModeParamsStoreSlot(storeMutex, WendrXBayRecords::Profile(stage.jerk), WendrXBayRecords::JerkOnly),
      SimulatedIoPositionTriggerEnableStateStoreSlot(storeMutex,
                                                     WendrXBayValues::IoPositionTriggerEnableState_FromFirmware),
      SimulatedTrackSettleParamsStoreSlot(storeMutex, stage.records.trackSettle),
      VelocityParamsStoreSlot(storeMutex, stage.records.velocity),
      UniversalStatusWithEnableStoreSlot(storeMutex, {.position = WendrXBayValues::Position_FromFirmware,
                                                      .velocity = WendrXBayValues::Velocity_FromFirmware,
                                                      .motorCurrent = 0,
                                                      .statusBits = WendrXBayValues::InitialStatusBits}),
      SimulatedNarrowingStageAxisStoreSlot(storeMutex, stage.records.stageAxis),
      hardwareInfo_(WendrXBayHardwareInfo(serialNumber, variant)),
      limitSwitch_(stage.records.limitSwitch),
      maxPosition_(stage.maxPosition),
      rotary_(stage.rotary) {}

}  // namespace Corvelin::MotionControl::Simulation::Devices
