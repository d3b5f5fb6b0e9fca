#pragma once

#include <string_view>

#include "productidentity/connectedproductnames.h"
#include "productidentity/connectedproductpartnumbers.h"
#include "productidentity/dcstageidentity.h"
#include "simulation/connectedproducts/simulateddadazastage.h"

// The stages of the simulated compact DC servo controller, one row each, and
// their lookup by description text. The numbers are the firmware's: each
// group's records are its scales applied to its stages' pitch and defaults,
// truncated toward zero. Adding a stage adds its row to All (and its
// identity, if the host does not know it yet). Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedDadazAStages {

namespace Names = MotionControl::Devices::ConnectedProducts;
namespace Stages = MotionControl::Devices::ConnectedProducts::DcStages;
using Records = SimulatedDadazAStage::Records;

// Every stage homes on the reverse limit switch, jogs in single steps with a
// profiled stop, starts at minimum velocity 0 and has soft limits of plus and
// minus 2 to the power 30, with soft-limit mode 1.
inline constexpr std::int32_t SoftLimit = 1073741824;
inline constexpr std::int32_t ContinuousTravel = SoftLimit;

inline constexpr ZORV_LimitSwitchParams Limits(std::uint16_t clockwise, std::uint16_t counterclockwise) {
    return {.clockwiseHardLimit = clockwise,
            .counterclockwiseHardLimit = counterclockwise,
            .clockwiseSoftLimit = SoftLimit,
            .counterclockwiseSoftLimit = -SoftLimit,
            .softLimitMode = ZORV_SoftLimitOperatingMode_Ignored};
}

// The continuous rotation stage on a Q3 motor.
inline constexpr Records ContinuousRotationQ3{
    .velocity = {.minVelocity = 0, .acceleration = 99, .maxVelocity = 293202},
    .jog = {.mode = ZORV_JogMode_SingleStep, .stepSize = 1638, .minVelocity = 0, .acceleration = 74,
            .maxVelocity = 219902, .stopMode = ZORV_JogStopMode_Profiled},
    .home = {.direction = ZORV_HomeDirection_Reverse, .limitSwitch = ZORV_HomeLimitSwitch_Reverse, .velocity = 146601,
             .offsetDistance = 327},
    .generalMove = {.backlashDistance = 327},
    .limitSwitch = Limits(ZORV_HardLimitOperatingMode_ContactMakesWhenHoming, ZORV_HardLimitOperatingMode_Ignored),
    .dcPid = {.proportional = 850, .integral = 50, .derivative = 2720, .integralLimit = 50, .updateFilter = 0},
    .joystickAcceleration = 89,
    .joystickMaxVelocity = 247389,
};

// The continuous rotation stage on a Q4 motor: homes with the firmware's own
// offset and velocity, unscaled.
inline constexpr Records ContinuousRotationQ4{
    .velocity = {.minVelocity = 0, .acceleration = 50, .maxVelocity = 19546},
    .jog = {.mode = ZORV_JogMode_SingleStep, .stepSize = 1638, .minVelocity = 0, .acceleration = 38,
            .maxVelocity = 14660, .stopMode = ZORV_JogStopMode_Profiled},
    .home = {.direction = ZORV_HomeDirection_Reverse, .limitSwitch = ZORV_HomeLimitSwitch_Reverse, .velocity = 1,
             .offsetDistance = 0},
    .generalMove = {.backlashDistance = 327},
    .limitSwitch = Limits(ZORV_HardLimitOperatingMode_Ignored, ZORV_HardLimitOperatingMode_Ignored),
    .dcPid = {.proportional = 850, .integral = 50, .derivative = 2720, .integralLimit = 50, .updateFilter = 0},
    .joystickAcceleration = 45,
    .joystickMaxVelocity = 131940,
};

// The linear translation stages on a Q5 motor.
inline constexpr Records TranslationQ5{
    .velocity = {.minVelocity = 0, .acceleration = 392, .maxVelocity = 2146530},
    .jog = {.mode = ZORV_JogMode_SingleStep, .stepSize = 17277, .minVelocity = 0, .acceleration = 392,
            .maxVelocity = 2146530, .stopMode = ZORV_JogStopMode_Profiled},
    .home = {.direction = ZORV_HomeDirection_Reverse, .limitSwitch = ZORV_HomeLimitSwitch_Reverse, .velocity = 766618,
             .offsetDistance = 34554},
    .generalMove = {.backlashDistance = 1727},
    .limitSwitch = Limits(ZORV_HardLimitOperatingMode_ContactMakes, ZORV_HardLimitOperatingMode_ContactMakes),
    .dcPid = {.proportional = 817, .integral = 51, .derivative = 2720, .integralLimit = 51, .updateFilter = 0},
    .joystickAcceleration = 352,
    .joystickMaxVelocity = 1655895,
};

// The rotation mounts on a Q5 motor.
inline constexpr Records RotationMountQ5{
    .velocity = {.minVelocity = 0, .acceleration = 146, .maxVelocity = 428997},
    .jog = {.mode = ZORV_JogMode_SingleStep, .stepSize = 9598, .minVelocity = 0, .acceleration = 219,
            .maxVelocity = 643495, .stopMode = ZORV_JogStopMode_Profiled},
    .home = {.direction = ZORV_HomeDirection_Reverse, .limitSwitch = ZORV_HomeLimitSwitch_Reverse, .velocity = 428997,
             .offsetDistance = 7678},
    .generalMove = {.backlashDistance = 1919},
    .limitSwitch = Limits(ZORV_HardLimitOperatingMode_ContactMakesWhenHoming, ZORV_HardLimitOperatingMode_Ignored),
    .dcPid = {.proportional = 850, .integral = 150, .derivative = 2720, .integralLimit = 50, .updateFilter = 0},
    .joystickAcceleration = 131,
    .joystickMaxVelocity = 966187,
};

// The Q3 actuators.
inline constexpr Records ActuatorQ3{
    .velocity = {.minVelocity = 0, .acceleration = 149, .maxVelocity = 329853},
    .jog = {.mode = ZORV_JogMode_SingleStep, .stepSize = 2457, .minVelocity = 0, .acceleration = 149,
            .maxVelocity = 329853, .stopMode = ZORV_JogStopMode_Profiled},
    .home = {.direction = ZORV_HomeDirection_Reverse, .limitSwitch = ZORV_HomeLimitSwitch_Reverse, .velocity = 274877,
             .offsetDistance = 24576},
    .generalMove = {.backlashDistance = 245},
    .limitSwitch = Limits(ZORV_HardLimitOperatingMode_ContactMakes, ZORV_HardLimitOperatingMode_ContactMakes),
    .dcPid = {.proportional = 435, .integral = 195, .derivative = 993, .integralLimit = 195, .updateFilter = 0},
    .joystickAcceleration = 134,
    .joystickMaxVelocity = 247389,
};

// The Q5 actuators and the longest Q7 one.
inline constexpr Records ActuatorQ5{
    .velocity = {.minVelocity = 0, .acceleration = 392, .maxVelocity = 2146530},
    .jog = {.mode = ZORV_JogMode_SingleStep, .stepSize = 3455, .minVelocity = 0, .acceleration = 522,
            .maxVelocity = 1533236, .stopMode = ZORV_JogStopMode_Profiled},
    .home = {.direction = ZORV_HomeDirection_Reverse, .limitSwitch = ZORV_HomeLimitSwitch_Reverse, .velocity = 766618,
             .offsetDistance = 10366},
    .generalMove = {.backlashDistance = 863},
    .limitSwitch = Limits(ZORV_HardLimitOperatingMode_ContactMakes, ZORV_HardLimitOperatingMode_ContactMakes),
    .dcPid = {.proportional = 435, .integral = 195, .derivative = 993, .integralLimit = 195, .updateFilter = 0},
    .joystickAcceleration = 352,
    .joystickMaxVelocity = 1586899,
};

// The two shorter Q7 actuators take up as much backlash as their home offset.
inline constexpr Records ActuatorQ7Short{
    .velocity = ActuatorQ5.velocity,
    .jog = ActuatorQ5.jog,
    .home = ActuatorQ5.home,
    .generalMove = {.backlashDistance = 10366},
    .limitSwitch = ActuatorQ5.limitSwitch,
    .dcPid = ActuatorQ5.dcPid,
    .joystickAcceleration = ActuatorQ5.joystickAcceleration,
    .joystickMaxVelocity = ActuatorQ5.joystickMaxVelocity,
};

// An actuator the controller cannot identify: the Q3 actuators' values,
// homing forward, with the joystick of the slowest stage.
inline constexpr Records Unidentified{
    .velocity = ActuatorQ3.velocity,
    .jog = ActuatorQ3.jog,
    .home = {.direction = ZORV_HomeDirection_Forward, .limitSwitch = ZORV_HomeLimitSwitch_Reverse, .velocity = 274877,
             .offsetDistance = 24576},
    .generalMove = ActuatorQ3.generalMove,
    .limitSwitch = Limits(ZORV_HardLimitOperatingMode_ContactMakes, ZORV_HardLimitOperatingMode_ContactMakesWhenHoming),
    .dcPid = ActuatorQ3.dcPid,
    .joystickAcceleration = 134,
    .joystickMaxVelocity = 38647,
};

// The stages a description can select, one row each, named by their
// identity. The continuous rotation stages go by their catalogue name, the
// others by their part number; the linear actuators travel 6, 12 and 25 mm.
inline constexpr SimulatedDadazAStage All[] = {
    {.identity = Stages::GWAQ3,
     .partNumber = Names::ConnectedProduct_Name_GwAQ3,
     .keys = {Names::ConnectedProduct_PartNumber_GwAQ3, Names::ConnectedProduct_Name_GwAQ3},
     .rotary = true,
     .maxPosition = ContinuousTravel,
     .records = ContinuousRotationQ3},
    {.identity = Stages::GWAQ4,
     .partNumber = Names::ConnectedProduct_Name_GwAQ4,
     .keys = {Names::ConnectedProduct_PartNumber_GwAQ4, Names::ConnectedProduct_Name_GwAQ4},
     .rotary = true,
     .maxPosition = ContinuousTravel,
     .records = ContinuousRotationQ4},
    {.identity = Stages::BRESAQ5,
     .partNumber = Names::ConnectedProduct_PartNumber_BresAQ5,
     .keys = {Names::ConnectedProduct_PartNumber_BresAQ5, Names::ConnectedProduct_PartNumber_BresAQ5_Metric,
              Names::ConnectedProduct_Name_BresAQ5, Names::ConnectedProduct_Name_BresAQ5_Metric},
     .rotary = false,
     .maxPosition = 863874,  // 25 mm
     .records = TranslationQ5},
    {.identity = Stages::BRESBQ5,
     .partNumber = Names::ConnectedProduct_PartNumber_BresBQ5,
     .keys = {Names::ConnectedProduct_PartNumber_BresBQ5, Names::ConnectedProduct_PartNumber_BresBQ5_Metric,
              Names::ConnectedProduct_Name_BresBQ5, Names::ConnectedProduct_Name_BresBQ5_Metric},
     .rotary = false,
     .maxPosition = 1727748,  // 50 mm
     .records = TranslationQ5},
    {.identity = Stages::BRESSCQ5,
     .partNumber = Names::ConnectedProduct_PartNumber_BressCQ5,
     .keys = {Names::ConnectedProduct_PartNumber_BressCQ5, Names::ConnectedProduct_PartNumber_BressCQ5_Metric,
              Names::ConnectedProduct_Name_BressCQ5, Names::ConnectedProduct_Name_BressCQ5_Metric},
     .rotary = false,
     .maxPosition = 3455496,  // 100 mm
     .records = TranslationQ5},
    {.identity = Stages::HYNAQ5,
     .partNumber = Names::ConnectedProduct_PartNumber_HynAQ5,
     .keys = {Names::ConnectedProduct_PartNumber_HynAQ5, Names::ConnectedProduct_PartNumber_HynAQ5_Metric,
              Names::ConnectedProduct_Name_HynAQ5_Metric},
     .rotary = true,
     .maxPosition = ContinuousTravel,
     .records = RotationMountQ5},
    {.identity = Stages::HYNBQ5,
     .partNumber = Names::ConnectedProduct_PartNumber_HynBQ5,
     .keys = {Names::ConnectedProduct_PartNumber_HynBQ5, Names::ConnectedProduct_PartNumber_HynBQ5_Metric,
              Names::ConnectedProduct_Name_HynBQ5_Metric},
     .rotary = true,
     .maxPosition = ContinuousTravel,
     .records = RotationMountQ5},
    {.identity = Stages::Q3KA,
     .partNumber = Names::ConnectedProduct_PartNumber_Q3KA,
     .keys = {Names::ConnectedProduct_PartNumber_Q3KA},
     .rotary = false,
     .maxPosition = 147456,
     .records = ActuatorQ3},
    {.identity = Stages::Q3KB,
     .partNumber = Names::ConnectedProduct_PartNumber_Q3KB,
     .keys = {Names::ConnectedProduct_PartNumber_Q3KB},
     .rotary = false,
     .maxPosition = 294912,
     .records = ActuatorQ3},
    {.identity = Stages::Q3KC,
     .partNumber = Names::ConnectedProduct_PartNumber_Q3KC,
     .keys = {Names::ConnectedProduct_PartNumber_Q3KC},
     .rotary = false,
     .maxPosition = 614400,
     .records = ActuatorQ3},
    {.identity = Stages::Q5KA,
     .partNumber = Names::ConnectedProduct_PartNumber_Q5KA,
     .keys = {Names::ConnectedProduct_PartNumber_Q5KA},
     .rotary = false,
     .maxPosition = 207329,
     .records = ActuatorQ5},
    {.identity = Stages::Q5KB,
     .partNumber = Names::ConnectedProduct_PartNumber_Q5KB,
     .keys = {Names::ConnectedProduct_PartNumber_Q5KB},
     .rotary = false,
     .maxPosition = 414659,
     .records = ActuatorQ5},
    {.identity = Stages::Q5KC,
     .partNumber = Names::ConnectedProduct_PartNumber_Q5KC,
     .keys = {Names::ConnectedProduct_PartNumber_Q5KC},
     .rotary = false,
     .maxPosition = 863874,
     .records = ActuatorQ5},
    {.identity = Stages::Q7KA,
     .partNumber = Names::ConnectedProduct_PartNumber_Q7KA,
     .keys = {Names::ConnectedProduct_PartNumber_Q7KA},
     .rotary = false,
     .maxPosition = 207329,
     .records = ActuatorQ7Short},
    {.identity = Stages::Q7KB,
     .partNumber = Names::ConnectedProduct_PartNumber_Q7KB,
     .keys = {Names::ConnectedProduct_PartNumber_Q7KB},
     .rotary = false,
     .maxPosition = 414659,
     .records = ActuatorQ7Short},
    {.identity = Stages::Q7KC,
     .partNumber = Names::ConnectedProduct_PartNumber_Q7KC,
     .keys = {Names::ConnectedProduct_PartNumber_Q7KC},
     .rotary = false,
     .maxPosition = 863874,
     .records = ActuatorQ5},
};

// What the controller carries when the description names no stage it knows;
// no text selects it.
inline constexpr SimulatedDadazAStage Unknown{.identity = Stages::Unknown,
                                              .partNumber = Names::ConnectedProduct_Name_UnknownStage,
                                              .keys = {},
                                              .rotary = false,
                                              .maxPosition = ContinuousTravel,
                                              .records = Unidentified};

// The stage whose keys hold `actuatorType` (exactly, case-sensitively,
// untrimmed), or null.
inline const SimulatedDadazAStage* Find(std::string_view actuatorType) {
    if (actuatorType.empty()) {
        return nullptr;
    }
    for (const SimulatedDadazAStage& stage : All) {
        for (std::string_view key : stage.keys) {
            if (key == actuatorType) {
                return &stage;
            }
        }
    }
    return nullptr;
}

// The stage `actuatorType` selects, or the unidentified one.
inline const SimulatedDadazAStage& FindOrUnknown(std::string_view actuatorType) {
    const SimulatedDadazAStage* stage = Find(actuatorType);
    return stage != nullptr ? *stage : Unknown;
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedDadazAStages
