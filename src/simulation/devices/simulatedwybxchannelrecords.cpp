#include "simulation/devices/simulatedwybxchannelrecords.h"

#include <algorithm>

#include "simulation/devices/simulatedwybxbrushlesslogicalchannelconstants.h"
#include "simulation/devices/simulatedwybxconstants.h"
#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXChannelRecords {

namespace WybXChannelShared = SimulatedWybXBrushlessLogicalChannelConstants;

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

ZORV_IoTriggerParams IoTrigger() {
    return {.triggerInMode = WybXChannelShared::IoTriggerInMode_FromFirmware,
            .triggerInPolarity = WybXChannelShared::IoTriggerInPolarity_FromFirmware,
            .triggerInSource = WybXChannelShared::IoTriggerInSource_FromFirmware,
            .triggerOutMode = WybXChannelShared::IoTriggerOutMode_FromFirmware,
            .triggerOutPolarity = WybXChannelShared::IoTriggerOutPolarity_FromFirmware,
            .triggerOutForwardStartPosition = WybXChannelShared::IoTriggerOutForwardStartPosition_FromFirmware,
            .triggerOutForwardInterval = WybXChannelShared::IoTriggerOutForwardInterval_FromFirmware,
            .triggerOutForwardNumberOfPulses = WybXChannelShared::IoTriggerOutForwardPulses_FromFirmware,
            .triggerOutReverseStartPosition = WybXChannelShared::IoTriggerOutReverseStartPosition_FromFirmware,
            .triggerOutReverseInterval = WybXChannelShared::IoTriggerOutReverseInterval_FromFirmware,
            .triggerOutReverseNumberOfPulses = WybXChannelShared::IoTriggerOutReversePulses_FromFirmware,
            .triggerOutPulseWidth = WybXChannelShared::IoTriggerOutPulseWidth_FromFirmware,
            .triggerOutNumberOfCycles = WybXChannelShared::IoTriggerOutTotalCycles_FromFirmware,
            .reserved = {}};
}

std::int32_t KnobReference(bool rotary, std::uint32_t countsPerUnit, std::int32_t maxPosition) {
    return rotary ? static_cast<std::int32_t>(countsPerUnit) : maxPosition;
}

ZORV_LcdMoveParams Knob(std::int32_t reference, std::int32_t acceleration, std::int32_t maxVelocity) {
    return {.knobMode = WybXChannelShared::LcdMoveKnobMode_FromFirmware,
            .jogStepSize = reference / WybXChannelShared::JogStepDivisor_FromFirmware,
            .acceleration = acceleration,
            .maxVelocity = maxVelocity,
            .jogStopMode = WybXChannelShared::JogStopMode_FromFirmware,
            .presetPositions = {reference / WybXChannelShared::LcdMovePreset1_FullMoveDivisor_FromFirmware,
                                reference / WybXChannelShared::LcdMovePreset2_FullMoveDivisor_FromFirmware,
                                static_cast<std::int32_t>(
                                    static_cast<std::uint32_t>(reference) *
                                    static_cast<std::uint32_t>(
                                        WybXChannelShared::LcdMovePreset3_FullMoveMultiplier_FromFirmware)) /
                                    WybXChannelShared::LcdMovePreset3_FullMoveDivisor_FromFirmware},
            .reserved = {}};
}

ZORV_GeneralMoveParams NoNegativeBacklash(const ZORV_GeneralMoveParams& params) {
    ZORV_GeneralMoveParams kept = params;
    kept.backlashDistance = std::max<std::int32_t>(kept.backlashDistance, 0);
    return kept;
}

ZORV_ProfileModeParams JerkOnly(const ZORV_ProfileModeParams& params) {
    return {.profile = WybXChannelShared::ProfileModeFixedMode_FromFirmware, .jerk = params.jerk, .reserved = {}};
}

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXChannelRecords
