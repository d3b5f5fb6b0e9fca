#include "simulation/devices/simulateddadazastatestore.h"

#include <algorithm>

#include "productidentity/dadazaconstants.h"
#include "simulation/devices/simulateddadazaconstants.h"
#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace Constants = SimulatedDadazAConstants;
using DadazAIdentity = MotionControl::Devices::Products::DadazAConstants;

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
    info.deviceDependentData[DadazAIdentity::HardwareInfoDeviceDependentDataStageIdentLSBIndex] =
        static_cast<std::uint8_t>(stageId & 0xFFu);
    info.deviceDependentData[DadazAIdentity::HardwareInfoDeviceDependentDataStageIdentMSBIndex] =
        static_cast<std::uint8_t>(stageId >> 8);
    return info;
}

ZORV_TesselMmiParams MakeMmiParams(const ConnectedProducts::SimulatedDadazAStage& stage) {
    ZORV_TesselMmiParams params{};
    params.joystickMode = 1;
    params.joystickMaxVelocity = stage.records.joystickMaxVelocity;
    params.joystickAcceleration = stage.records.joystickAcceleration;
    params.joystickDirectionSense = 1;
    params.displayBrightness = Constants::DefaultDisplayBrightness_FromFirmware;
    params.displayTimeout = static_cast<std::uint16_t>(Constants::DefaultDisplayTimeout_FromFirmware.count());
    params.displayDimLevel = Constants::DefaultDisplayBrightnessDimLevel_FromFirmware;
    return params;
}

ZORV_TesselIoTriggerParams MakeIoTriggerParams() {
    ZORV_TesselIoTriggerParams params{};
    params.trigger1Mode = Constants::TesselIoTriggerParams_Trigger1Mode;
    params.trigger1Polarity = Constants::TesselIoTriggerParams_Trigger1Polarity;
    params.trigger2Mode = Constants::TesselIoTriggerParams_Trigger2Mode;
    params.trigger2Polarity = Constants::TesselIoTriggerParams_Trigger2Polarity;
    return params;
}

ZORV_TesselPositionTriggerParams MakePositionTriggerParams() {
    ZORV_TesselPositionTriggerParams params{};
    params.forwardStartPosition = Constants::TesselPositionTriggerParams_ForwardStartPosition_FromFirmware;
    params.forwardInterval = Constants::TesselPositionTriggerParams_ForwardInterval_FromFirmware;
    params.forwardNumberOfPulses = Constants::TesselPositionTriggerParams_ForwardNumberOfPulses_FromFirmware;
    params.reverseStartPosition = Constants::TesselPositionTriggerParams_ReverseStartPosition_FromFirmware;
    params.reverseInterval = Constants::TesselPositionTriggerParams_ReverseInterval_FromFirmware;
    params.reverseNumberOfPulses = Constants::TesselPositionTriggerParams_ReverseNumberOfPulses_FromFirmware;
    params.pulseWidth = Constants::TesselPositionTriggerParams_PulseWidth_FromFirmware;
    params.numberOfCycles = Constants::TesselPositionTriggerParams_NumberOfCycles_FromFirmware;
    return params;
}

ZORV_GeneralMoveParams NoNegativeBacklash(const ZORV_GeneralMoveParams& params) {
    ZORV_GeneralMoveParams kept = params;
    kept.backlashDistance = std::max<std::int32_t>(kept.backlashDistance, 0);
    return kept;
}

ZORV_JogParams FamilyMinVelocity(const ZORV_JogParams& params) {
    ZORV_JogParams kept = params;
    kept.minVelocity = Constants::JogMinVelocity_FromFirmware;
    return kept;
}

}  // namespace

SimulatedDadazAStateStore::SimulatedDadazAStateStore(std::uint32_t serialNumber,
                                                     const ConnectedProducts::SimulatedDadazAStage& stage)
    : DcPidParamsStoreSlot(storeMutex, stage.records.dcPid),
      DigitalOutputsStoreSlot(storeMutex, 0),
      GeneralMoveParamsStoreSlot(storeMutex, stage.records.generalMove, NoNegativeBacklash),
      HomeParamsStoreSlot(storeMutex, stage.records.home),
      JogParamsStoreSlot(storeMutex, stage.records.jog, FamilyMinVelocity),
      TesselIoTriggerParamsStoreSlot(storeMutex, MakeIoTriggerParams()),
      TesselMmiParamsStoreSlot(storeMutex, MakeMmiParams(stage)),
      TesselPositionTriggerParamsStoreSlot(storeMutex, MakePositionTriggerParams()),
      LimitSwitchParamsStoreSlot(storeMutex, stage.records.limitSwitch),
      MoveAbsoluteParamsStoreSlot(storeMutex, {Constants::DefaultAbsolutePosition_FromFirmware}),
      MoveRelativeParamsStoreSlot(storeMutex, {Constants::DefaultRelativePosition_FromFirmware}),
      VelocityParamsStoreSlot(storeMutex, stage.records.velocity),
      UniversalStatusStoreSlot(storeMutex, {Constants::InitialPosition_FromFirmware,
                                            Constants::InitialVelocity_FromFirmware,
                                            Constants::InitialMotorCurrent_FromFirmware, Constants::InitialStatusBits}),
      hardwareInfo_(MakeHardwareInfo(serialNumber, stage.identity.id)),
      maxPosition_(stage.maxPosition),
      rotary_(stage.rotary) {}

ZORV_EnableState SimulatedDadazAStateStore::GetChannelEnableState() {
    return (GetUniversalStatus().statusBits & Constants::ChannelEnabledStatusBit) != 0 ? 1 : 2;
}

void SimulatedDadazAStateStore::SetChannelEnableState(const ZORV_EnableState& state) {
    UpdateUniversalStatus([state](ZORV_UniversalStatus& status) {
        status.statusBits = state == 1 ? (status.statusBits | Constants::ChannelEnabledStatusBit)
                                       : (status.statusBits & ~Constants::ChannelEnabledStatusBit);
    });
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
