/*
 * Turns fixed numbers into the parameter records and the identity record of a simulated inertial
 * motor controller. Each generator copies its constants into a new record and returns it by value,
 * so a caller may change what it gets without touching the defaults another channel starts from.
 * HardwareInfo works the same way but takes what differs between units as arguments. Nothing here
 * keeps state or needs an order of calls. Constants that no generator takes, such as the initial
 * position and the conversion factor, have to be read directly.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zorv_qv_native.h"
#include "simulation/simulatedhardwareinfoconstants.h"

// The named values both simulated compact inertial motor controllers (single
// and four channel) start from, as their firmware has them; the generators
// fill a zeroed record. Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedTesselInertialConstants {

inline constexpr std::uint16_t HardwareType = 18;
inline constexpr std::uint8_t FirmwareMajor = 2;
inline constexpr std::uint8_t FirmwareInterim = 0;
inline constexpr std::uint8_t FirmwareMinor = 1;
inline constexpr std::uint16_t HardwareVersion = 1;
inline constexpr std::byte Address{0x50};
inline constexpr std::byte Channel{1};

inline constexpr std::uint32_t ConversionFactorValue_FromFirmware = 100;
inline constexpr ZORV_PZIM_TesselChannelEnableMode DefaultChannelEnableMode = 1;
inline constexpr std::int32_t InitialPosition_FromFirmware = 0;
// Enabled and active.
inline constexpr std::uint32_t InitialStatusBits = 0xA0000000u;

inline constexpr std::uint16_t DriveOperations_MaxVoltage_FromBrennic = 120;
inline constexpr std::uint32_t DriveOperations_StepRate_FromBrennic = 500;
inline constexpr std::uint32_t DriveOperations_StepAccn_FromBrennic = 10000;

inline constexpr std::uint16_t TesselJogModeJogMode_FromBrennic = 2;
// Forward and reverse have a constant each, though both are 250, so one direction can be changed
// without the other.
inline constexpr std::uint32_t TesselJogModeJogStepSizeForward_FromBrennic = 250;
inline constexpr std::uint32_t TesselJogModeJogStepSizeReverse_FromBrennic = 250;
inline constexpr std::uint32_t TesselJogModeJogStepVelocity_FromBrennic = 500;
inline constexpr std::uint32_t TesselJogModeJogStepAcceleration_FromBrennic = 10000;

// Both I/O lines start on channel 1; the second one is not preset to channel 2.
inline constexpr std::uint16_t TesselTriggerIoConfigChannel1_FromBrennic = 1;
inline constexpr std::uint16_t TesselTriggerIoConfigChannel2_FromBrennic = 1;
inline constexpr std::uint16_t TesselTriggerIoConfig1Mode_FromBrennic = 0;
inline constexpr std::uint16_t TesselTriggerIoConfig1Polarity_FromBrennic = 1;
inline constexpr std::uint16_t TesselTriggerIoConfig2Mode_FromBrennic = 0;
inline constexpr std::uint16_t TesselTriggerIoConfig2Polarity_FromBrennic = 1;

// No generator here takes these two. From the initial position 0 the absolute default asks for no
// travel, while the relative default asks for 1000.
inline constexpr std::int32_t MoveAbsoluteParamsPosition_FromBrennic = 0;
inline constexpr std::int32_t MoveRelativeParamsPosition_FromBrennic = 1000;

inline constexpr std::uint16_t TesselMmiParamsJoyStickMode = 2;
// The panel record starts with 1000 as its maximum step rate, not this.
inline constexpr std::int32_t TesselMmiParamsJoyStickMaxVelocity = 10000;
inline constexpr std::int32_t TesselMmiParamsJoyStickMaxStepRate = 1000;
inline constexpr std::uint16_t TesselMmiParamsJoyStickDirectionSense = 1;
inline constexpr std::int32_t TesselMmiParamsPresetPositionOne = 0;
inline constexpr std::int32_t TesselMmiParamsPresetPositionTwo = 0;
inline constexpr std::uint16_t TesselMmiParamsDisplayBrightness = 60;

inline constexpr std::int32_t TesselTriggerParamsInterval = 1000;
inline constexpr std::uint32_t TesselTriggerParamsPulseWidth = 100;
inline constexpr std::uint32_t TesselTriggerParamsNumberOfCycles = 1;

// Filled by position, so the values must stand in the member order of the record: 120 for the
// voltage, 500 for the step rate, 10000 for the acceleration. Swapping the last two would still
// compile and give a step rate of 10000.
inline ZORV_PZIM_DriveOperationsParams GenerateDefaultDriveOpParams() {
    return {DriveOperations_MaxVoltage_FromBrennic, DriveOperations_StepRate_FromBrennic,
            DriveOperations_StepAccn_FromBrennic};
}

// Also filled by position: mode 2, then 250 forward, 250 reverse, velocity 500 and acceleration
// 10000. A member added in the middle of the record would shift the values after it.
inline ZORV_PZIM_TesselJogParams GenerateDefaultTesselJogParams() {
    return {TesselJogModeJogMode_FromBrennic, TesselJogModeJogStepSizeForward_FromBrennic,
            TesselJogModeJogStepSizeReverse_FromBrennic, TesselJogModeJogStepVelocity_FromBrennic,
            TesselJogModeJogStepAcceleration_FromBrennic};
}

inline ZORV_PZIM_TesselIoTriggerParams GenerateDefaultTesselTriggerIoConfig() {
    ZORV_PZIM_TesselIoTriggerParams params{};
    params.triggerChannel1 = TesselTriggerIoConfigChannel1_FromBrennic;
    params.triggerChannel2 = TesselTriggerIoConfigChannel2_FromBrennic;
    params.io1Mode = TesselTriggerIoConfig1Mode_FromBrennic;
    params.io1Polarity = TesselTriggerIoConfig1Polarity_FromBrennic;
    params.io2Mode = TesselTriggerIoConfig2Mode_FromBrennic;
    params.io2Polarity = TesselTriggerIoConfig2Polarity_FromBrennic;
    return params;
}

inline ZORV_PZIM_TesselTriggerParams GenerateDefaultTesselTriggerParams() {
    ZORV_PZIM_TesselTriggerParams params{};
    // One constant serves both directions, so changing it moves the forward and the reverse
    // interval together.
    params.intervalForward = TesselTriggerParamsInterval;
    params.intervalReverse = TesselTriggerParamsInterval;
    params.pulseWidth = TesselTriggerParamsPulseWidth;
    params.numberCycles = TesselTriggerParamsNumberOfCycles;
    return params;
}

inline ZORV_PZIM_TesselMmiParams GenerateDefaultTesselMmiParams() {
    ZORV_PZIM_TesselMmiParams params{};
    params.joystickMode = TesselMmiParamsJoyStickMode;
    params.maxStepRate = TesselMmiParamsJoyStickMaxStepRate;
    params.directionSense = TesselMmiParamsJoyStickDirectionSense;
    params.presetPosition1 = TesselMmiParamsPresetPositionOne;
    params.presetPosition2 = TesselMmiParamsPresetPositionTwo;
    params.displayBrightness = TesselMmiParamsDisplayBrightness;
    return params;
}

// The unit's hardware information: the texts are cut to their fields.
inline ZORV_HardwareInfo HardwareInfo(std::string_view partNumber, std::string_view notes,
                                      std::uint16_t numberOfChannels, std::uint32_t serialNumber) {
    // The views are held only by this temporary, which lives until ToRecord has returned, so the
    // texts need to last no longer than the call. Designated initializers must keep the order in
    // which the struct declares its members.
    return SimulatedHardwareInfoConstants{
        .partNumber = partNumber,
        .hardwareType = HardwareType,
        .firmwareMajor = FirmwareMajor,
        .firmwareInterim = FirmwareInterim,
        .firmwareMinor = FirmwareMinor,
        .notes = notes,
        .hardwareVersion = HardwareVersion,
        .modificationState = 0,
        .numberOfChannels = numberOfChannels,
    }.ToRecord(serialNumber);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedTesselInertialConstants
