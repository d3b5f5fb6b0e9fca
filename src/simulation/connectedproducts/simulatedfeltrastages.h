#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "simulation/connectedproducts/simulatedfeltrastage.h"
#include "simulation/connectedproducts/simulatedstageaxispartnumber.h"

// The stages of the simulated compact brushless controller: the miniature
// direct-drive linear stages of 50 and 100 mm travel, each under its
// imperial and metric part number. They differ only in their travel (and
// the part number their stage-axis record names). Adding a stage adds its
// rows to All. Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedFeltrAStages {

using Records = SimulatedFeltrAStage::Records;

// The family's firmware values.
inline constexpr std::uint16_t HardLimitOperatingModes_FromFirmware = 3;
inline constexpr std::uint16_t CurrentLoopParams_Phase_FromFirmware = 2;
inline constexpr std::uint32_t MinVelocity_FromFirmware = 0;
inline constexpr std::uint16_t MotorOutputParams_MotorBias_FromFirmware = 0;
inline constexpr std::uint16_t MotorOutputParams_MotorLimit_FromFirmware = 32767;
inline constexpr double CurrentLimitScale_FromFirmware = 1.0 / 32767.0;
inline constexpr double EnergyLimitScale_FromFirmware = 100.0 / 32767.0;

// A value in physical units as the 16-bit device value the firmware keeps.
constexpr std::uint16_t DeviceValue(double value, double scale) { return SimulatedBrushlessDeviceValue(value, scale); }

// The stages' own values (both alike but for the travel).
inline constexpr std::uint32_t EncoderCountsPerMm_FromIdtFile = 2000;
inline constexpr std::uint16_t GearboxRatio_FromFirmware = 1;
inline constexpr std::uint32_t MaxVelocity_FromIdtFile = 9358541;
inline constexpr std::uint32_t MaxAcceleration_FromIdtFile = 10909;
inline constexpr std::uint32_t InitialVelocity_FromIdtFile = 1342177;
inline constexpr std::uint32_t InitialAcceleration_FromIdtFile = 1374;
inline constexpr std::uint32_t SerialNumber_FromIdtFile = 12000001;
inline constexpr ZORV_StageAxisId StageAxisId = 18;
inline constexpr std::uint16_t StageProductId = 18;
inline constexpr double ContinuousCurrentLimit = 0.7;  // of the full scale
inline constexpr double EnergyLimit = 60.0;            // per cent

// The records of a stage of `partNumber` travelling 0 to `maxPosition`.
constexpr Records StageRecords(std::string_view partNumber, std::int32_t maxPosition) {
    Records records{
        .velocity = {.minVelocity = MinVelocity_FromFirmware,
                     .acceleration = InitialAcceleration_FromIdtFile,
                     .maxVelocity = InitialVelocity_FromIdtFile},
        // The jog's maximum velocity is the stage's, not the initial one.
        .jog = {.mode = ZORV_JogMode_Continuous, .stepSize = 1000, .minVelocity = 0,
                .acceleration = InitialAcceleration_FromIdtFile, .maxVelocity = MaxVelocity_FromIdtFile,
                .stopMode = ZORV_JogStopMode_Profiled},
        .home = {.direction = ZORV_HomeDirection_Reverse, .limitSwitch = ZORV_HomeLimitSwitch_Reverse,
                 .velocity = 134217, .offsetDistance = 0},
        .generalMove = {.backlashDistance = 0},
        .limitSwitch = {.clockwiseHardLimit = HardLimitOperatingModes_FromFirmware,
                        .counterclockwiseHardLimit = HardLimitOperatingModes_FromFirmware,
                        .clockwiseSoftLimit = 0,
                        .counterclockwiseSoftLimit = 0,
                        .softLimitMode = 0},
        .currentLoop = {.phase = CurrentLoopParams_Phase_FromFirmware, .proportional = 20, .integral = 80,
                        .integralLimit = 32767, .integralDeadBand = 0, .feedForward = 500, .scalingFactor = 0.0f},
        .positionLoop = {.proportional = 2400, .integral = 1800, .integralLimit = 32767, .derivative = 4500,
                         .servoCycles = 6, .scale = 4000, .velocityFeedForward = 0, .accelerationFeedForward = 0,
                         .errorLimit = 32767},
        .motorOutput = {.continuousCurrentLimit = DeviceValue(ContinuousCurrentLimit, CurrentLimitScale_FromFirmware),
                        .energyLimit = DeviceValue(EnergyLimit, EnergyLimitScale_FromFirmware),
                        .motorLimit = MotorOutputParams_MotorLimit_FromFirmware,
                        .motorBias = MotorOutputParams_MotorBias_FromFirmware,
                        .reserved = {}},
        .trackSettle = {.settleTime = 197, .settleWindow = 4, .trackWindow = 0, .reserved = {}},
        .stageAxis = {.stageProductId = StageProductId,
                      .stageAxisId = StageAxisId,
                      .partNumber = {},
                      .serialNumber = SerialNumber_FromIdtFile,
                      .countsPerUnit = EncoderCountsPerMm_FromIdtFile,
                      .minPosition = 0,
                      .maxPosition = maxPosition,
                      .maxAcceleration = MaxAcceleration_FromIdtFile,
                      .maxDeceleration = MaxAcceleration_FromIdtFile,
                      .maxVelocity = MaxVelocity_FromIdtFile,
                      .gearboxRatio = GearboxRatio_FromFirmware,
                      .reserved1 = {},
                      .distanceScaleFactor = 1.0f,
                      .velocityScaleFactor = 1.0f,
                      .accelerationScaleFactor = 1.0f,
                      .reserved2 = {}},
    };
    SetStageAxisPartNumber(records.stageAxis, partNumber);
    return records;
}

constexpr SimulatedFeltrAStage Stage(std::string_view partNumber, std::int32_t maxPosition) {
    return {.partNumber = partNumber,
            .key = partNumber,
            .rotary = false,
            .maxPosition = maxPosition,
            .records = StageRecords(partNumber, maxPosition)};
}

inline constexpr std::int32_t Travel50Mm = 100000;
inline constexpr std::int32_t Travel100Mm = 200000;

inline constexpr SimulatedFeltrAStage All[] = {
    Stage("VARNEF", Travel50Mm),
    Stage("VARNEF/M", Travel50Mm),
    Stage("VARNELG", Travel100Mm),
    Stage("VARNELG/M", Travel100Mm),
};

// The stage a description text selects (exact, case-sensitive); null for
// none.
constexpr const SimulatedFeltrAStage* Find(std::string_view key) {
    for (const SimulatedFeltrAStage& stage : All) {
        if (stage.key == key) {
            return &stage;
        }
    }
    return nullptr;
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedFeltrAStages
