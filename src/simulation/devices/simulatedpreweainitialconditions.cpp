/*
 * Turns the controller's constants and a serial number into the full set of records a fresh unit
 * starts with. Two helpers build the records that need more than a list of fields, the hardware
 * information and the waveform parameters, and the constructor fills in the rest directly. The
 * serial number affects only the hardware information, so two units differ in nothing else at the
 * start. The controller builds its state store from the finished object, which must therefore be
 * complete before the store is constructed.
 */
#include "simulation/devices/simulatedpreweainitialconditions.h"

#include <algorithm>

#include "simulation/devices/simulatedpreweaconstants.h"
#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace PreweAValues = SimulatedPreweAConstants;

// Builds the common part of the record first and then adds the connected reader's name, which the
// shared constants type is not given.
ZORV_HardwareInfo PreweAHardwareInfo(std::uint32_t serialNumber) {
    // Designated initialisers must follow the order in which the fields are declared, so a new
    // entry cannot simply be put at the end. The serial number is passed to ToRecord separately
    // because it is the one value that varies between units.
    ZORV_HardwareInfo info = SimulatedHardwareInfoConstants{
        .partNumber = PreweAValues::HardwareInfo_PreweAPartNumber,
        .hardwareType = PreweAValues::HardwareType,
        .firmwareMajor = PreweAValues::FirmwareMajor,
        .firmwareInterim = PreweAValues::FirmwareInterim,
        .firmwareMinor = PreweAValues::FirmwareMinor,
        .notes = PreweAValues::HardwareInfo_Notes_FromFirmware,
        .hardwareVersion = PreweAValues::HardwareInfo_HardwareVersion_FromFirmware,
        .modificationState = PreweAValues::HardwareInfo_ModificationState_FromFirmware,
        .numberOfChannels = PreweAValues::NumberOfChannels,
    }.ToRecord(serialNumber);
    // The reader's name, zero-padded: the host names the connected product
    // from it.
    constexpr auto data = PreweAValues::HardwareInfo_DeviceDependentData_Simulated;
    // Strictly less than, not equal, so at least one byte remains after the name as its
    // terminator. A reader name that is too long stops the build instead of writing past the
    // field.
    static_assert(data.size() < sizeof(info.deviceDependentData));
    // Writes just the name's six characters. The padding behind them is whatever ToRecord left, so
    // it relies on that record arriving with this field zeroed.
    std::copy(data.begin(), data.end(), info.deviceDependentData);
    return info;
}

ZORV_PZ_OutputWaveformParams PreweAWaveformParams() {
    // The braces zero every byte, so only the first one needs setting.
    ZORV_PZ_OutputWaveformParams params{};
    params.bytes[0] = PreweAValues::OutputWaveformFirstField;
    return params;
}

}  // namespace

// Most constants go in without a cast, so the compiler rejects one that does not fit its field.
// The three with a static_cast (timeout, monitor output value and control source) lose that check
// and would be converted silently. Many neighbouring fields share a type, so the field names are
// what guards against swapping, say, a voltage preset with a position preset. The piezo status is
// all zero, which means no status bit is set and the channel starts disabled, in open loop by the
// mode constant.
SimulatedPreweAInitialConditions::SimulatedPreweAInitialConditions(std::uint32_t serialNumber)
    : digitalOutputs(0),
      hardwareInfo(PreweAHardwareInfo(serialNumber)),
      ioSettings{.maximumVoltage = PreweAValues::IoSettingsParams_DefaultVoltageLimit_FromFirmware,
                 .analogInputSource = PreweAValues::IoSettingsParams_DefaultAnalogInputSource_FromFirmware,
                 .filterCutOffFrequency = PreweAValues::IoSettingsParams_DefaultFilterCutOffFrequency_FromFirmware,
                 .hardwareVoltageMode = PreweAValues::IoSettingsParams_DefaultVoltageRange_FromFirmware,
                 .forceCalibration = 0,
                 .displayMode = 0},
      mmiLockState(PreweAValues::TesselMmiLockState),
      mmiParams{.mode = PreweAValues::TesselMmiParams_DefaultJoystickMode_FromFirmware,
                .gear = PreweAValues::TesselMmiParams_DefaultJoystickGear_FromFirmware,
                .voltageStepSize = PreweAValues::TesselMmiParams_DefaultVoltageStepSize_FromFirmware,
                .positionStepSize = PreweAValues::TesselMmiParams_DefaultPositionStepSize_FromFirmware,
                .directionSense = PreweAValues::TesselMmiParams_DefaultJoystickDirectionSense_FromFirmware,
                .presetVoltage1 = PreweAValues::TesselMmiParams_DefaultPresetVoltage1_FromFirmware,
                .presetVoltage2 = PreweAValues::TesselMmiParams_DefaultPresetVoltage2_FromFirmware,
                .presetPosition1 = PreweAValues::TesselMmiParams_DefaultPresetPosition1_FromFirmware,
                .presetPosition2 = PreweAValues::TesselMmiParams_DefaultPresetPosition2_FromFirmware,
                .brightness = PreweAValues::TesselMmiParams_DefaultDisplayBrightness_FromFirmware,
                .timeout = static_cast<std::uint16_t>(
                    PreweAValues::TesselMmiParams_DefaultDisplayTimeout_FromFirmware.count()),
                .dimLevel = PreweAValues::TesselMmiParams_DefaultDisplayBrightnessDimLevel_FromFirmware,
                .reserved = {}},
      ioTriggerParams{
          .io1Mode = PreweAValues::TesselIoTriggerParams_DefaultIoTriggerMode1_FromFirmware,
          .io1Polarity = PreweAValues::TesselIoTriggerParams_DefaultIoTriggerPolarity1_FromFirmware,
          .io2Mode = PreweAValues::TesselIoTriggerParams_DefaultIoTriggerMode2_FromFirmware,
          .io2Polarity = PreweAValues::TesselIoTriggerParams_DefaultIoTriggerPolarity2_FromFirmware,
          .lowerLimit = PreweAValues::TesselIoTriggerParams_DefaultStrainGaugeLowerLimit,
          .upperLimit = PreweAValues::TesselIoTriggerParams_DefaultStrainGaugeUpperLimit,
          .smoothingSamples = PreweAValues::TesselIoTriggerParams_DefaultSmoothingSamples_FromFirmware,
          .outputMode = PreweAValues::TesselIoTriggerParams_DefaultMonitorOutputMode_FromFirmware,
          .filterCutOffFrequency = PreweAValues::TesselIoTriggerParams_DefaultMonitorCutOffFilterFrequency_FromFirmware,
          .outputSoftwareValue = static_cast<std::int16_t>(
              PreweAValues::TesselIoTriggerParams_DefaultMonitorOutputSoftwareValue_FromFirmware),
          .reserved = {}},
      outputVoltageControlSource{.controlSource = static_cast<std::uint16_t>(
                                     PreweAValues::OutputVoltageControlSourceParams_DefaultSource_FromFirmware)},
      outputWaveformParams(PreweAWaveformParams()),
      piezoStatus{},
      positionControlMode(PreweAValues::PositionControlMode),
      positionLoopParams{.proportional = PreweAValues::PositionLoopParams_DefaultPositionLoopProportional_FromFirmware,
                         .integral = PreweAValues::PositionLoopParams_DefaultPositionLoopIntegral_FromFirmware},
      maxTravel(PreweAValues::MaxTravel) {}

}  // namespace Corvelin::MotionControl::Simulation::Devices
