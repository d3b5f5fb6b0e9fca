#include "simulation/devices/simulatedwybxbrushlesslogicalchannelstatestore.h"

#include <algorithm>

#include "simulation/devices/simulatedwybxbrushlesslogicalchannelconstants.h"
#include "simulation/devices/simulatedwybxconstants.h"
#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace WybXChannelValues = SimulatedWybXBrushlessLogicalChannelConstants;
using WybXChannelStage = ConnectedProducts::SimulatedWybXBrushlessStage;

// The model is the main unit's; the device-dependent bytes stay 0.
ZORV_HardwareInfo WybXChannelHardwareInfo(std::uint32_t serialNumber) {
    return SimulatedHardwareInfoConstants{
        .partNumber = SimulatedWybXConstants::HarwareInfo_WybXPartNumber_FromFirmware,
        .hardwareType = WybXChannelValues::HardwareType,
        .firmwareMajor = WybXChannelValues::FirmwareMajor,
        .firmwareInterim = WybXChannelValues::FirmwareInterim,
        .firmwareMinor = WybXChannelValues::FirmwareMinor,
        .notes = WybXChannelValues::HarwareInfo_NotesFromFirmware,
        .hardwareVersion = 0,
        .modificationState = 0,
        .numberOfChannels = WybXChannelValues::NumberOfChannels,
    }
        .ToRecord(serialNumber);
}

ZORV_IoTriggerParams WybXChannelIoTrigger() {
    return {.triggerInMode = WybXChannelValues::IoTriggerInMode_FromFirmware,
            .triggerInPolarity = WybXChannelValues::IoTriggerInPolarity_FromFirmware,
            .triggerInSource = WybXChannelValues::IoTriggerInSource_FromFirmware,
            .triggerOutMode = WybXChannelValues::IoTriggerOutMode_FromFirmware,
            .triggerOutPolarity = WybXChannelValues::IoTriggerOutPolarity_FromFirmware,
            .triggerOutForwardStartPosition = WybXChannelValues::IoTriggerOutForwardStartPosition_FromFirmware,
            .triggerOutForwardInterval = WybXChannelValues::IoTriggerOutForwardInterval_FromFirmware,
            .triggerOutForwardNumberOfPulses = WybXChannelValues::IoTriggerOutForwardPulses_FromFirmware,
            .triggerOutReverseStartPosition = WybXChannelValues::IoTriggerOutReverseStartPosition_FromFirmware,
            .triggerOutReverseInterval = WybXChannelValues::IoTriggerOutReverseInterval_FromFirmware,
            .triggerOutReverseNumberOfPulses = WybXChannelValues::IoTriggerOutReversePulses_FromFirmware,
            .triggerOutPulseWidth = WybXChannelValues::IoTriggerOutPulseWidth_FromFirmware,
            .triggerOutNumberOfCycles = WybXChannelValues::IoTriggerOutTotalCycles_FromFirmware,
            .reserved = {}};
}

// The knob moves by fractions of a reference distance: the travel, or one
// revolution (the counts per unit) on a rotary stage; at half the stage's
// maximum velocity.
ZORV_LcdMoveParams WybXChannelKnob(const WybXChannelStage& stage) {
    const std::int32_t reference =
        stage.rotary ? static_cast<std::int32_t>(stage.records.stageAxis.countsPerUnit) : stage.maxPosition;
    return {.knobMode = WybXChannelValues::LcdMoveKnobMode_FromFirmware,
            .jogStepSize = reference / WybXChannelValues::JogStepDivisor_FromFirmware,
            .acceleration = static_cast<std::int32_t>(stage.records.velocity.acceleration),
            .maxVelocity = static_cast<std::int32_t>(stage.records.velocity.maxVelocity >> 1u),
            .jogStopMode = WybXChannelValues::JogStopMode_FromFirmware,
            .presetPositions = {reference / WybXChannelValues::LcdMovePreset1_FullMoveDivisor_FromFirmware,
                                reference / WybXChannelValues::LcdMovePreset2_FullMoveDivisor_FromFirmware,
                                static_cast<std::int32_t>(
                                    static_cast<std::uint32_t>(reference) *
                                    static_cast<std::uint32_t>(
                                        WybXChannelValues::LcdMovePreset3_FullMoveMultiplier_FromFirmware)) /
                                    WybXChannelValues::LcdMovePreset3_FullMoveDivisor_FromFirmware},
            .reserved = {}};
}

ZORV_GeneralMoveParams WybXChannelNoNegativeBacklash(const ZORV_GeneralMoveParams& params) {
    ZORV_GeneralMoveParams kept = params;
    kept.backlashDistance = std::max<std::int32_t>(kept.backlashDistance, 0);
    return kept;
}

// Only the jerk is taken; the mode is fixed and the reserved bytes stay 0.
ZORV_ProfileModeParams WybXChannelJerkOnly(const ZORV_ProfileModeParams& params) {
    return {.profile = WybXChannelValues::ProfileModeFixedMode_FromFirmware, .jerk = params.jerk, .reserved = {}};
}

ZORV_ProfileModeParams WybXChannelProfile(const WybXChannelStage& stage) {
    return WybXChannelJerkOnly({.profile = 0, .jerk = stage.jerk, .reserved = {}});
}

}  // namespace

SimulatedWybXBrushlessLogicalChannelStateStore::SimulatedWybXBrushlessLogicalChannelStateStore(
    std::uint32_t serialNumber, const WybXChannelStage& stage)
    : GeneralMoveParamsStoreSlot(storeMutex, stage.records.generalMove, WybXChannelNoNegativeBacklash),
      HomeParamsStoreSlot(storeMutex, stage.records.home),
      JogParamsStoreSlot(storeMutex, stage.records.jog),
      MoveAbsoluteParamsStoreSlot(storeMutex, {WybXChannelValues::DefaultAbsolutePosition_FromFirmware}),
      MoveRelativeParamsStoreSlot(storeMutex, {WybXChannelValues::DefaultRelativePosition_FromFirmware}),
      // The host's channel asks for scenario 0 and knows no other; the
      // stage's sets are 1 (normal) and 2 (settled).
      CurrentLoopParamsStoreSlot(storeMutex,
                                 {{0, stage.records.currentLoop},
                                  {1, stage.records.currentLoop},
                                  {2, stage.settledCurrentLoop}},
                                 SimulatedIndexedKeys::AddedOnWrite),
      SimulatedIoTriggerParamsStoreSlot(storeMutex, WybXChannelIoTrigger()),
      SimulatedLcdMoveParamsStoreSlot(storeMutex, WybXChannelKnob(stage)),
      SimulatedJoystickParamsStoreSlot(storeMutex, stage.joystick),
      SimulatedMotorOutputParamsStoreSlot(storeMutex, stage.records.motorOutput),
      PositionLoopParamsStoreSlot(storeMutex,
                                  {{1, stage.records.positionLoop},
                                   {2, stage.records.positionLoop},
                                   {3, stage.records.positionLoop}},
                                  SimulatedIndexedKeys::AddedOnWrite),
      SimulatedProfileModeParamsStoreSlot(storeMutex, WybXChannelProfile(stage), WybXChannelJerkOnly),
      SimulatedIoPositionTriggerEnableStateStoreSlot(storeMutex,
                                                     WybXChannelValues::IoPositionTriggerEnableState_FromFirmware),
      SimulatedTrackSettleParamsStoreSlot(storeMutex, stage.records.trackSettle),
      VelocityParamsStoreSlot(storeMutex, stage.records.velocity),
      MirroredWybornStatusStoreSlot(storeMutex, {.position = WybXChannelValues::Position_FromFirmware,
                                                 .encoderCount = WybXChannelValues::Position_FromFirmware,
                                                 .velocity = WybXChannelValues::Velocity_FromFirmware,
                                                 .motorCurrent = 0,
                                                 .statusBits = WybXChannelValues::InitialStatusBits}),
      hardwareInfo_(WybXChannelHardwareInfo(serialNumber)),
      limitSwitch_(stage.records.limitSwitch),
      maxPosition_(stage.maxPosition),
      rotary_(stage.rotary),
      stageMinPosition_(stage.records.stageAxis.minPosition),
      stageMaxPosition_(stage.records.stageAxis.maxPosition),
      stageAxis_(storeMutex, stage.records.stageAxis) {}

void SimulatedWybXBrushlessLogicalChannelStateStore::SetStageAxisParams(const ZORV_StageAxisParams& params) {
    stageAxis_.Update([this, &params](ZORV_StageAxisParams& stored) {
        stored.minPosition = std::max(params.minPosition, stageMinPosition_);
        stored.maxPosition = std::min(params.maxPosition, stageMaxPosition_);
    });
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
