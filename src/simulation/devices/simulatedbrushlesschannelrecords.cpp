/*
 * Computes the starting records of a motor channel and the adjusted form of records that a host
 * writes. The trigger record is made of constants alone, while the knob record is scaled from a
 * reference distance that KnobReference picks from the stage. The stage overload of Knob gathers
 * its inputs and hands them to the numeric overload, and Profile passes its record through
 * JerkOnly, so a starting profile obeys the same rule as a written one. Nothing is stored between
 * calls, so they can come in any order.
 */
#include "simulation/devices/simulatedbrushlesschannelrecords.h"

#include <algorithm>

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

// The brushless channels' firmware values.
constexpr std::uint16_t BrushlessChannelIoTriggerInMode_FromFirmware = 0;
constexpr std::uint16_t BrushlessChannelIoTriggerInPolarity_FromFirmware = 2;
constexpr std::uint16_t BrushlessChannelIoTriggerInSource_FromFirmware = 0;
constexpr std::uint16_t BrushlessChannelIoTriggerOutMode_FromFirmware = 10;
constexpr std::uint16_t BrushlessChannelIoTriggerOutPolarity_FromFirmware = 2;
// The trigger positions and intervals are absolute numbers that don't scale with the stage, unlike
// the knob's steps and presets.
constexpr std::int32_t BrushlessChannelIoTriggerOutForwardStartPosition_FromFirmware = 200000;
constexpr std::int32_t BrushlessChannelIoTriggerOutForwardInterval_FromFirmware = 100000;
constexpr std::int32_t BrushlessChannelIoTriggerOutForwardPulses_FromFirmware = 5;
constexpr std::int32_t BrushlessChannelIoTriggerOutReverseStartPosition_FromFirmware = 900000;
constexpr std::int32_t BrushlessChannelIoTriggerOutReverseInterval_FromFirmware = 200000;
constexpr std::int32_t BrushlessChannelIoTriggerOutReversePulses_FromFirmware = 3;
constexpr std::uint32_t BrushlessChannelIoTriggerOutPulseWidth_FromFirmware = 100000;
constexpr std::uint32_t BrushlessChannelIoTriggerOutTotalCycles_FromFirmware = 4;

// Knob distances are found by integer division, which drops the remainder: a reference of 1050
// gives a step of 10, and one below 100 gives 0.
constexpr std::int32_t BrushlessChannelJogStepDivisor_FromFirmware = 100;
constexpr std::uint16_t BrushlessChannelJogStopMode_FromFirmware = 1;
constexpr std::uint16_t BrushlessChannelLcdMoveKnobMode_FromFirmware = 1;
constexpr std::int32_t BrushlessChannelLcdMovePreset1_FullMoveDivisor_FromFirmware = 10;
constexpr std::int32_t BrushlessChannelLcdMovePreset2_FullMoveDivisor_FromFirmware = 2;
// Nine tenths is kept as a multiplier and a divisor because 9 / 10 in integers would be 0. The
// multiplication has to come first.
constexpr std::int32_t BrushlessChannelLcdMovePreset3_FullMoveMultiplier_FromFirmware = 9;
constexpr std::int32_t BrushlessChannelLcdMovePreset3_FullMoveDivisor_FromFirmware = 10;
constexpr std::uint16_t BrushlessChannelProfileModeFixedMode_FromFirmware = 0;

}  // namespace

ZORV_IoTriggerParams SimulatedBrushlessChannelRecords::IoTrigger() {
    return {.triggerInMode = BrushlessChannelIoTriggerInMode_FromFirmware,
            .triggerInPolarity = BrushlessChannelIoTriggerInPolarity_FromFirmware,
            .triggerInSource = BrushlessChannelIoTriggerInSource_FromFirmware,
            .triggerOutMode = BrushlessChannelIoTriggerOutMode_FromFirmware,
            .triggerOutPolarity = BrushlessChannelIoTriggerOutPolarity_FromFirmware,
            .triggerOutForwardStartPosition = BrushlessChannelIoTriggerOutForwardStartPosition_FromFirmware,
            .triggerOutForwardInterval = BrushlessChannelIoTriggerOutForwardInterval_FromFirmware,
            .triggerOutForwardNumberOfPulses = BrushlessChannelIoTriggerOutForwardPulses_FromFirmware,
            .triggerOutReverseStartPosition = BrushlessChannelIoTriggerOutReverseStartPosition_FromFirmware,
            .triggerOutReverseInterval = BrushlessChannelIoTriggerOutReverseInterval_FromFirmware,
            .triggerOutReverseNumberOfPulses = BrushlessChannelIoTriggerOutReversePulses_FromFirmware,
            .triggerOutPulseWidth = BrushlessChannelIoTriggerOutPulseWidth_FromFirmware,
            .triggerOutNumberOfCycles = BrushlessChannelIoTriggerOutTotalCycles_FromFirmware,
            .reserved = {}};
}

// With 1920 counts per unit and a travel of 50000, a rotary stage yields 1920 and a linear one
// 50000. The argument that isn't chosen has no influence.
std::int32_t SimulatedBrushlessChannelRecords::KnobReference(bool rotary, std::uint32_t countsPerUnit,
                                                            std::int32_t maxPosition) {
    return rotary ? static_cast<std::int32_t>(countsPerUnit) : maxPosition;
}

// A reference of 1000000 gives a jog step of 10000 and presets of 100000, 500000 and 900000. The
// third preset multiplies in unsigned arithmetic, where wrapping is defined, and turns the product
// back to signed before dividing. The product fits a signed 32-bit value up to a reference of
// 238609294. Acceleration and velocity pass through unscaled.
ZORV_LcdMoveParams SimulatedBrushlessChannelRecords::Knob(std::int32_t reference, std::int32_t acceleration,
                                                          std::int32_t maxVelocity) {
    return {.knobMode = BrushlessChannelLcdMoveKnobMode_FromFirmware,
            .jogStepSize = reference / BrushlessChannelJogStepDivisor_FromFirmware,
            .acceleration = acceleration,
            .maxVelocity = maxVelocity,
            .jogStopMode = BrushlessChannelJogStopMode_FromFirmware,
            .presetPositions = {reference / BrushlessChannelLcdMovePreset1_FullMoveDivisor_FromFirmware,
                                reference / BrushlessChannelLcdMovePreset2_FullMoveDivisor_FromFirmware,
                                static_cast<std::int32_t>(
                                    static_cast<std::uint32_t>(reference) *
                                    static_cast<std::uint32_t>(
                                        BrushlessChannelLcdMovePreset3_FullMoveMultiplier_FromFirmware)) /
                                    BrushlessChannelLcdMovePreset3_FullMoveDivisor_FromFirmware},
            .reserved = {}};
}

// Halving by a shift rounds down, so a maximum velocity of 2001 becomes 1000. The acceleration is
// taken whole.
ZORV_LcdMoveParams SimulatedBrushlessChannelRecords::Knob(const ConnectedProducts::SimulatedBrushlessChannelStage& stage) {
    return Knob(KnobReference(stage.rotary, stage.records.stageAxis.countsPerUnit, stage.maxPosition),
                static_cast<std::int32_t>(stage.records.velocity.acceleration),
                static_cast<std::int32_t>(stage.records.velocity.maxVelocity >> 1u));
}

// The 0 given as profile has no effect, because JerkOnly puts the fixed mode in its place. A
// change of that constant therefore reaches both starting and written records.
ZORV_ProfileModeParams SimulatedBrushlessChannelRecords::Profile(std::uint32_t jerk) {
    return JerkOnly({.profile = 0, .jerk = jerk, .reserved = {}});
}

ZORV_GeneralMoveParams SimulatedBrushlessChannelRecords::NoNegativeBacklash(const ZORV_GeneralMoveParams& params) {
    ZORV_GeneralMoveParams kept = params;
    // The template argument is spelled out so that both operands are compared as 32-bit signed
    // values whatever the field's exact type. A distance of -250 becomes 0 and 250 stays.
    kept.backlashDistance = std::max<std::int32_t>(kept.backlashDistance, 0);
    return kept;
}

// Builds a new record instead of editing a copy, so nothing but the jerk can leak through: profile
// 2 with jerk 500 comes back as the fixed mode with jerk 500. An unsupported mode is replaced
// without any error.
ZORV_ProfileModeParams SimulatedBrushlessChannelRecords::JerkOnly(const ZORV_ProfileModeParams& params) {
    return {.profile = BrushlessChannelProfileModeFixedMode_FromFirmware, .jerk = params.jerk, .reserved = {}};
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
