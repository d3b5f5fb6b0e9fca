/*
 * Turns a short set of values per stage into the full record row that a simulated brushless
 * channel starts from. The values come from a literal (BreviA), from Linear, or from GorvaA, which
 * adjusts a Linear result. Stage then combines them with the firmware constants, a home offset, a
 * part number and a key, and FindStage picks a finished row out of an array by that key. All
 * functions are constexpr and keep no state, so rows can be built at compile time and there is no
 * order of calls beyond this flow.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "simulation/connectedproducts/simulatedbrushlesschannelstage.h"
#include "simulation/connectedproducts/simulatedstageaxispartnumber.h"

// How the stages of the brushless channel families (the benchtop brushless
// rack's bays, the universal motor controller's brushless channels) are
// made: each stage's own values (StageConstants) put through one recipe
// (Stage) with its family's home offset. The stages several families carry
// are declared here once; a family lists its stages and keys
// (SimulatedWybXBrushlessStages, SimulatedWendrXLogicalChannelStages).
// Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedBrushlessChannelStageRecipe {

// The firmware values alike for every stage of every brushless channel
// family (the home offset is each family's own).
inline constexpr std::uint32_t MinVelocity_FromFirmware = 0;
inline constexpr std::uint16_t TrackSettleParams_TrackWindow_FromFirmware = 2000;
inline constexpr std::uint16_t GearboxRatio_FromFirmware = 1;
inline constexpr std::uint16_t MotorOutputParams_MotorBias_FromFirmware = 0;
inline constexpr std::uint16_t MotorOutputParams_MotorLimit_FromFirmware = 32767;
// One value serves both the clockwise and the counterclockwise hard limit, so a change here alters
// both ends of every stage.
inline constexpr std::uint16_t HardLimitOperatingModes_FromFirmware = 3;
// Both soft limits take this value, so a row does not start with its travel range as soft limits;
// the range is held in the stage axis record.
inline constexpr std::int32_t SoftLimit_FromFirmware = 0;
inline constexpr std::uint16_t SoftLimitOperatingMode_FromFirmware = 0;
inline constexpr std::uint16_t JoystickParamsDirectionSense_FromFirmware = 1;
inline constexpr std::int32_t Backlash_FromFirmware = 0;
inline constexpr double HomeVelocityScale_FromFirmware = 0.1;
// Signed, because Linear divides a signed travel by it. An unsigned divisor would make the
// quotient unsigned, which the braces in Linear would reject as a narrowing conversion.
inline constexpr std::int32_t JogStepSizeDivisor_FromFirmware = 100;
// Unsigned to match the velocity it divides. The division drops the fraction: 13421773 / 10 gives
// 1342177.
inline constexpr std::uint32_t JoystickParamsLowGearMaxVelocityDivisor_FromFirmware = 10;
inline constexpr std::uint16_t CurrentLoopParams_Phase_FromFirmware = 2;
inline constexpr std::uint16_t CurrentLoopParams_IntegralDeadBand_FromFirmware = 0;
inline constexpr double CurrentLimitScale_FromFirmware = 1.0 / 32767.0;

// The home velocity the firmware derives from the default velocity: a
// tenth of it, truncated.
constexpr std::uint32_t HomeVelocity(std::uint32_t defaultVelocity) {
    // The cast drops the fraction rather than rounding: 13421773 gives 1342177.3 and so 1342177. A
    // tenth of any 32-bit velocity fits the result, so the cast cannot overflow.
    return static_cast<std::uint32_t>(static_cast<long double>(HomeVelocityScale_FromFirmware) * defaultVelocity);
}

// One stage's own values (positions in encoder counts, velocities in
// counts per cycle, accelerations in counts per cycle per cycle).
struct StageConstants {
    // Designated initialisers must follow declaration order, so moving a field in this struct
    // means reordering BreviA and Linear as well.
    bool rotary;
    ZORV_StageAxisId stageAxisId;
    std::uint16_t stageProductId;
    // Counts per millimetre on the linear stages, per revolution on the rotary one.
    std::uint32_t countsPerUnit;
    // Reaches only the stage axis record, whereas maxPosition is also copied to the row itself.
    std::int32_t minPosition;
    std::int32_t maxPosition;
    std::uint32_t serialNumber;
    std::uint32_t defaultAcceleration;
    std::uint32_t defaultVelocity;
    std::uint32_t stageMaxAcceleration;  // from the firmware's physical maximum
    std::uint32_t stageMaxDeceleration;
    std::uint32_t stageMaxVelocity;      // from the firmware's physical maximum
    std::uint32_t jerk;
    // Not derived by Stage: whoever fills this struct must keep it in step with defaultVelocity,
    // as the stages below do by calling HomeVelocity.
    std::uint32_t homeVelocity;
    // One hundredth of the travel, or of one revolution on a rotary stage.
    std::int32_t jogStepSize;
    std::uint16_t continuousCurrentLimit;
    std::uint16_t energyLimit;
    std::uint16_t settleTime;
    std::uint16_t settleWindow;
    // The normal pair fills records.currentLoop and the settled pair fills settledCurrentLoop;
    // currentIntegralLimit below is common to both sets.
    std::uint16_t normalProportional;
    std::uint16_t normalIntegral;
    std::uint16_t settledProportional;
    std::uint16_t settledIntegral;
    std::uint16_t currentIntegralLimit;
    ZORV_PositionLoopParams positionLoop;  // under every position-loop scenario
};

// Builds the normal and the settled set alike, so the two can differ only in the gains passed in;
// phase, dead band, feed-forward and scaling are the same in both.
constexpr ZORV_CurrentLoopParams CurrentLoop(std::uint16_t proportional, std::uint16_t integral,
                                             std::uint16_t integralLimit) {
    return {.phase = CurrentLoopParams_Phase_FromFirmware,
            .proportional = proportional,
            .integral = integral,
            .integralLimit = integralLimit,
            .integralDeadBand = CurrentLoopParams_IntegralDeadBand_FromFirmware,
            .feedForward = 0,
            .scalingFactor = 0.0f};
}

// The recipe every stage goes through; `homeOffset` is the family's.
constexpr SimulatedBrushlessChannelStage Stage(const StageConstants& c, std::int32_t homeOffset,
                                               std::string_view partNumber, std::string_view key) {
    // The velocity, jog and high-gear joystick values all come from the same default velocity and
    // acceleration, so they start out equal. The row's partNumber and key are views, not copies:
    // the text behind them must outlive the row, as string literals do.
    SimulatedBrushlessChannelStage stage{
        .partNumber = partNumber,
        .key = key,
        .rotary = c.rotary,
        .maxPosition = c.maxPosition,
        .records =
            {.velocity = {.minVelocity = MinVelocity_FromFirmware,
                          .acceleration = c.defaultAcceleration,
                          .maxVelocity = c.defaultVelocity},
             .jog = {.mode = ZORV_JogMode_Continuous,
                     .stepSize = c.jogStepSize,
                     .minVelocity = MinVelocity_FromFirmware,
                     .acceleration = c.defaultAcceleration,
                     .maxVelocity = c.defaultVelocity,
                     .stopMode = ZORV_JogStopMode_Profiled},
             .home = {.direction = ZORV_HomeDirection_Reverse,
                      .limitSwitch = ZORV_HomeLimitSwitch_Reverse,
                      .velocity = c.homeVelocity,
                      .offsetDistance = homeOffset},
             .generalMove = {.backlashDistance = Backlash_FromFirmware},
             .limitSwitch = {.clockwiseHardLimit = HardLimitOperatingModes_FromFirmware,
                             .counterclockwiseHardLimit = HardLimitOperatingModes_FromFirmware,
                             .clockwiseSoftLimit = SoftLimit_FromFirmware,
                             .counterclockwiseSoftLimit = SoftLimit_FromFirmware,
                             .softLimitMode = SoftLimitOperatingMode_FromFirmware},
             .currentLoop = CurrentLoop(c.normalProportional, c.normalIntegral, c.currentIntegralLimit),
             .positionLoop = c.positionLoop,
             .motorOutput = {.continuousCurrentLimit = c.continuousCurrentLimit,
                             .energyLimit = c.energyLimit,
                             .motorLimit = MotorOutputParams_MotorLimit_FromFirmware,
                             .motorBias = MotorOutputParams_MotorBias_FromFirmware,
                             .reserved = {}},
             .trackSettle = {.settleTime = c.settleTime,
                             .settleWindow = c.settleWindow,
                             .trackWindow = TrackSettleParams_TrackWindow_FromFirmware,
                             .reserved = {}},
             .stageAxis = {.stageProductId = c.stageProductId,
                           .stageAxisId = c.stageAxisId,
                           .partNumber = {},
                           .serialNumber = c.serialNumber,
                           .countsPerUnit = c.countsPerUnit,
                           .minPosition = c.minPosition,
                           .maxPosition = c.maxPosition,
                           .maxAcceleration = c.stageMaxAcceleration,
                           .maxDeceleration = c.stageMaxDeceleration,
                           .maxVelocity = c.stageMaxVelocity,
                           .gearboxRatio = GearboxRatio_FromFirmware,
                           .reserved1 = {},
                           .distanceScaleFactor = 1.0f,
                           .velocityScaleFactor = 1.0f,
                           .accelerationScaleFactor = 1.0f,
                           .reserved2 = {}}},
        .settledCurrentLoop = CurrentLoop(c.settledProportional, c.settledIntegral, c.currentIntegralLimit),
        .joystick = {.lowGearMaxVelocity = c.defaultVelocity / JoystickParamsLowGearMaxVelocityDivisor_FromFirmware,
                     .highGearMaxVelocity = c.defaultVelocity,
                     .lowGearAcceleration = c.defaultAcceleration,
                     .highGearAcceleration = c.defaultAcceleration,
                     .directionSense = JoystickParamsDirectionSense_FromFirmware},
        .jerk = c.jerk,
    };
    // The initialiser leaves the axis record's part number zeroed, and this call fills it. Without
    // it the row would name its part while the record inside stayed blank.
    SetStageAxisPartNumber(stage.records.stageAxis, partNumber);
    return stage;
}

// The linear stages' common values (20000 counts per millimetre).
inline constexpr std::uint32_t LinearCountsPerMm_FromIdtFile = 20000;
inline constexpr std::uint32_t LinearDefaultAcceleration_FromIdtFile = 13744;
// Also decides the home velocity and the low joystick gear, both 1342177 for the linear stages.
inline constexpr std::uint32_t LinearDefaultVelocity_FromIdtFile = 13421773;
inline constexpr std::uint32_t LinearJerk_FromIdtFile = 922337;
// Shared by every stage here except VarneB, which passes its own number, so it does not tell
// stages apart.
inline constexpr std::uint32_t SerialNumber_FromIdtFile = 12345678;
inline constexpr std::uint16_t LinearSettleWindow_FromIdtFile = 20;
inline constexpr std::uint16_t SettleTime_FromIdtFile = 197;
inline constexpr std::uint16_t LinearStageProductId = 18;
// The default for linear stages; GorvaA replaces it with the axis it is given, and BreviA sets its
// own.
inline constexpr ZORV_StageAxisId StageAxisId_FromFirmware = 18;

// Per revolution, not per millimetre; the jog step is a hundredth of this, 32768 counts.
inline constexpr std::uint32_t BreviACountsPerRevolution_FromIdtFile = 3276800;
inline constexpr std::uint32_t BreviADefaultVelocity_FromIdtFile = 64803440;

// Written out in full because Linear would set rotary to false and the minimum position to 0. The
// range is 655 revolutions each way (655 * 3276800 = 2146304000); one more would overflow the
// signed 32-bit position. Normal and settled gains are equal, so both current-loop sets are
// identical.
inline constexpr StageConstants BreviA{
    .rotary = true, .stageAxisId = 3, .stageProductId = 18,
    .countsPerUnit = BreviACountsPerRevolution_FromIdtFile,
    .minPosition = -2146304000, .maxPosition = 2146304000, .serialNumber = SerialNumber_FromIdtFile,
    .defaultAcceleration = 1000, .defaultVelocity = BreviADefaultVelocity_FromIdtFile,
    .stageMaxAcceleration = 45036,   // 7200 degrees/s²
    .stageMaxDeceleration = 10909,
    .stageMaxVelocity = 65970698,    // 1080 degrees/s
    .jerk = 50000,
    .homeVelocity = HomeVelocity(BreviADefaultVelocity_FromIdtFile),
    .jogStepSize = static_cast<std::int32_t>(BreviACountsPerRevolution_FromIdtFile /
                                             static_cast<std::uint32_t>(JogStepSizeDivisor_FromFirmware)),
    .continuousCurrentLimit = 17600, .energyLimit = 4800, .settleTime = SettleTime_FromIdtFile, .settleWindow = 3276,
    .normalProportional = 30, .normalIntegral = 40, .settledProportional = 30, .settledIntegral = 40,
    .currentIntegralLimit = 10000,
    .positionLoop = {.proportional = 2, .integral = 3, .integralLimit = 10000, .derivative = 100, .servoCycles = 6,
                     .scale = 32767, .velocityFeedForward = 0, .accelerationFeedForward = 0, .errorLimit = 800000},
};

// A linear stage of `maxPosition` counts with its own motion limits, motor
// output and loops.
constexpr StageConstants Linear(std::int32_t maxPosition, std::uint32_t serialNumber, std::uint32_t stageMaxAcceleration,
                                std::uint32_t stageMaxVelocity, std::uint32_t homeVelocity,
                                std::uint16_t continuousCurrentLimit, std::uint16_t energyLimit,
                                std::uint16_t normalProportional, std::uint16_t settledProportional,
                                std::uint16_t integral, ZORV_PositionLoopParams positionLoop) {
    // The travel starts at 0 and the jog step follows from it: 4400000 counts give 44000. The
    // single integral argument fills both the normal and the settled set, so a linear stage can
    // vary only its proportional gain between them.
    return {.rotary = false, .stageAxisId = StageAxisId_FromFirmware, .stageProductId = LinearStageProductId,
            .countsPerUnit = LinearCountsPerMm_FromIdtFile, .minPosition = 0, .maxPosition = maxPosition,
            .serialNumber = serialNumber, .defaultAcceleration = LinearDefaultAcceleration_FromIdtFile,
            .defaultVelocity = LinearDefaultVelocity_FromIdtFile, .stageMaxAcceleration = stageMaxAcceleration,
            // The firmware reports the raw maximum acceleration constant here.
            .stageMaxDeceleration = 204552, .stageMaxVelocity = stageMaxVelocity, .jerk = LinearJerk_FromIdtFile,
            .homeVelocity = homeVelocity, .jogStepSize = maxPosition / JogStepSizeDivisor_FromFirmware,
            .continuousCurrentLimit = continuousCurrentLimit, .energyLimit = energyLimit,
            .settleTime = SettleTime_FromIdtFile, .settleWindow = LinearSettleWindow_FromIdtFile,
            .normalProportional = normalProportional, .normalIntegral = integral,
            .settledProportional = settledProportional, .settledIntegral = integral, .currentIntegralLimit = 15000,
            .positionLoop = positionLoop};
}

// Shared by VarneB and VarneC, so tuning it changes both stages.
inline constexpr ZORV_PositionLoopParams VarneBCPositionLoop{
    .proportional = 800, .integral = 1150, .integralLimit = 18000, .derivative = 900, .servoCycles = 5,
    .scale = 2050, .velocityFeedForward = 0, .accelerationFeedForward = 1000, .errorLimit = 65535};

// 4400000 counts at 20000 per millimetre are 220 mm. The arguments are positional: 35, 0, 80 are
// the normal proportional, settled proportional and shared integral gains, so the settled set has
// no proportional part.
inline constexpr StageConstants VarneA = Linear(
    4400000, SerialNumber_FromIdtFile, 27488, 33554432, HomeVelocity(LinearDefaultVelocity_FromIdtFile), 9830, 12800,
    35, 0, 80,
    {.proportional = 300, .integral = 300, .integralLimit = 50000, .derivative = 1000, .servoCycles = 4,
     .scale = 6554, .velocityFeedForward = 0, .accelerationFeedForward = 1000, .errorLimit = 65535});
// 300 mm of travel, with a jog step of 60000 counts. Both proportional gains are 180, so its
// normal and settled sets are the same, unlike those of VarneA and VarneC.
inline constexpr StageConstants VarneB = Linear(6000000, 8011464, 68719, 40265318,
                                                HomeVelocity(LinearDefaultVelocity_FromIdtFile), 9175, 16390, 180,
                                                180, 290, VarneBCPositionLoop);
// 600 mm of travel, with a jog step of 120000 counts. It shares VarneB's current limits and
// position loop but has a settled proportional gain of 0.
inline constexpr StageConstants VarneC = Linear(12000000, SerialNumber_FromIdtFile, 13744, 53687091,
                                                HomeVelocity(LinearDefaultVelocity_FromIdtFile), 9175, 16390, 180, 0,
                                                290, VarneBCPositionLoop);

// One axis of the scanning stage: the axes differ only in part number,
// axis and product id, and the position loop's derivative.
inline constexpr double GorvaAContinuousCurrentLimit_FromFirmware = 0.4;  // of the full scale
constexpr StageConstants GorvaA(ZORV_StageAxisId axis, std::uint16_t derivative) {
    // Linear supplies the common values first: 2200000 counts are 110 mm, with a jog step of 22000
    // counts. The current limit is given as a fraction of full scale and converted to the raw
    // value the record holds.
    StageConstants c = Linear(2200000, SerialNumber_FromIdtFile, 27488, 33554432,
                              HomeVelocity(LinearDefaultVelocity_FromIdtFile),
                              SimulatedBrushlessDeviceValue(GorvaAContinuousCurrentLimit_FromFirmware,
                                                            CurrentLimitScale_FromFirmware),
                              4800, 35, 0, 80,
                              {.proportional = 150, .integral = 175, .integralLimit = 200000, .derivative = derivative,
                               .servoCycles = 5, .scale = 6554, .velocityFeedForward = 0,
                               .accelerationFeedForward = 1000, .errorLimit = 20000});
    // Linear takes no arguments for these four fields and has already set them to its own
    // constants, so they must be replaced after the call.
    c.stageAxisId = axis;
    // The product id repeats the axis number, so the two axes differ in both fields.
    c.stageProductId = axis;
    c.stageMaxDeceleration = 34092;
    // Applies to the normal and the settled set, in place of Linear's 15000.
    c.currentIntegralLimit = 32767;
    return c;
}
// The two axes become separate rows, so each needs its own part number beside the axis and
// derivative passed to GorvaA.
inline constexpr std::string_view PartNumber_XAxis_FromIdtFile = "GORVAA X Axis";
inline constexpr std::string_view PartNumber_YAxis_FromIdtFile = "GORVAA Y Axis";

// The stage of `stages` a description text selects (exact,
// case-sensitive); null for none.
template <std::size_t Count>
constexpr const SimulatedBrushlessChannelStage* FindStage(const SimulatedBrushlessChannelStage (&stages)[Count],
                                                          std::string_view key) {
    // Rows are tried in array order, so if two share a key the first one wins and the later one
    // can never be selected.
    for (const SimulatedBrushlessChannelStage& stage : stages) {
        // Compares length and characters, so a key that is only the beginning of a row's key does
        // not match.
        if (stage.key == key) {
            // Points into the caller's array, not to a copy, so the result is valid only as long
            // as that array.
            return &stage;
        }
    }
    // Callers must test for null before using the result, since an unknown key is not replaced by
    // a default stage.
    return nullptr;
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedBrushlessChannelStageRecipe
