#pragma once

#include <cstdint>
#include <string_view>

#include "productidentity/stepperstageidentity.h"
#include "simulation/connectedproducts/simulatedgantrbstage.h"

// The stages of the simulated compact stepper controller, one row each, and
// their lookup by description text: three linear stages of the DUNVELK
// group (6, 13, 25 mm), two of VELJ (25, 50 mm), three VYRDON wheels (one
// revolution, jogged in sixths or twelfths), two POST stages (13 mm) and
// three GLIG stages (6, 13, 25 mm). A group block holds the firmware's
// values for its stages; a row is a stage's identity, travel and group.
// Adding a stage adds its row to All (and its identity, if the host does
// not know it yet). Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedGantrBStages {

namespace Stages = MotionControl::Devices::ConnectedProducts::StepperStages;
using Records = SimulatedGantrBStage::Records;

// What every stage shares.
inline constexpr std::uint32_t MinVelocity_FromFirmware = 0;
inline constexpr std::int32_t SoftwareForwardSwitchPosition_FromFirmware = 0;
inline constexpr std::int32_t SoftwareBackwardSwitchPosition_FromFirmware = 0;
inline constexpr std::uint16_t TesselMmiParams_DisplayBrightness_From_Firmware = 60;
inline constexpr std::uint16_t TesselMmiParams_DisplayTimeout_From_Firmware = 100;
inline constexpr std::uint16_t TesselMmiParams_DisplayDimLevel_From_Firmware = 0;

// The values of one group; the records below are built from them.
struct GroupBlock {
    std::uint32_t velocityAcceleration;
    std::uint32_t velocity;
    std::int32_t jogStepSize;
    std::uint32_t jogAcceleration;
    std::uint32_t jogVelocity;
    std::int32_t backlash;
    std::uint32_t homeVelocity;
    std::int32_t homeOffset;
    std::uint32_t panelJoystickMaxVelocity;
    std::uint32_t panelJoystickAcceleration;
};

// Every stage homes in reverse on the reverse switch, jogs in single steps
// with an immediate stop, has the clockwise switch make on homing and the
// counterclockwise one ignored, and no software limits (mode 1). Its
// joystick runs at the group's jog values.
constexpr Records GroupRecords(const GroupBlock& group, std::int32_t jogStepSize) {
    return {
        .velocity = {.minVelocity = MinVelocity_FromFirmware,
                     .acceleration = group.velocityAcceleration,
                     .maxVelocity = group.velocity},
        .jog = {.mode = ZORV_JogMode_SingleStep, .stepSize = jogStepSize, .minVelocity = MinVelocity_FromFirmware,
                .acceleration = group.jogAcceleration, .maxVelocity = group.jogVelocity,
                .stopMode = ZORV_JogStopMode_Immediate},
        .home = {.direction = ZORV_HomeDirection_Reverse, .limitSwitch = ZORV_HomeLimitSwitch_Reverse,
                 .velocity = group.homeVelocity, .offsetDistance = group.homeOffset},
        .generalMove = {.backlashDistance = group.backlash},
        .limitSwitch = {.clockwiseHardLimit = ZORV_HardLimitOperatingMode_ContactMakesWhenHoming,
                        .counterclockwiseHardLimit = ZORV_HardLimitOperatingMode_Ignored,
                        .clockwiseSoftLimit = SoftwareForwardSwitchPosition_FromFirmware,
                        .counterclockwiseSoftLimit = SoftwareBackwardSwitchPosition_FromFirmware,
                        .softLimitMode = ZORV_SoftLimitOperatingMode_Ignored},
        .joystickAcceleration = group.jogAcceleration,
        .joystickMaxVelocity = group.jogVelocity,
        .mmi = {.joystickMode = ZORV_TesselMmiJoystickMode_ControlsVelocity,
                .joystickMaxVelocity = group.panelJoystickMaxVelocity,
                .joystickAcceleration = group.panelJoystickAcceleration,
                .joystickDirectionSense = ZORV_TesselMmiJoystickDirectionSense_Normal,
                .presetPosition1 = 0,
                .presetPosition2 = 0,
                .displayBrightness = TesselMmiParams_DisplayBrightness_From_Firmware,
                .displayTimeout = TesselMmiParams_DisplayTimeout_From_Firmware,
                .displayDimLevel = TesselMmiParams_DisplayDimLevel_From_Firmware,
                .presetPosition3 = 0,
                .joystickSensitivity = 0,
                .reserved = {}},
    };
}
constexpr Records GroupRecords(const GroupBlock& group) { return GroupRecords(group, group.jogStepSize); }

// Microsteps per millimetre of each linear group, per revolution of the
// wheels.
namespace Dunvelk {
inline constexpr double PositionScalePerMm_FromProtocolDocument = 2184533.33;
inline constexpr GroupBlock Block{.velocityAcceleration = 24032, .velocity = 117265749, .jogStepSize = 218453,
                                  .jogAcceleration = 24032, .jogVelocity = 117265749, .backlash = 43691,
                                  .homeVelocity = 58629468, .homeOffset = 218453,
                                  .panelJoystickMaxVelocity = 117265749, .panelJoystickAcceleration = 24032};
}  // namespace Dunvelk
namespace Velj {
inline constexpr double PositionScalePerMm_FromProtocolDocument = 409600.0;
// The jog acceleration is 2253, neither its velocity record's nor POST's.
inline constexpr GroupBlock Block{.velocityAcceleration = 90120, .velocity = 439746560, .jogStepSize = 204800,
                                  .jogAcceleration = 2253, .jogVelocity = 21987328, .backlash = 4096,
                                  .homeVelocity = 21987328, .homeOffset = 204800,
                                  .panelJoystickMaxVelocity = 439746560, .panelJoystickAcceleration = 90120};
}  // namespace Velj
namespace Vyrdon {
inline constexpr double VYRDON_MicrostepsPerRevolution_From_FromProtocolDocument = 409600.0;
// A sixth and a twelfth of a revolution, to the nearest microstep.
inline constexpr std::int32_t VYRDON_JogParams_6Positions_StepSize_From_Firmware = 68267;
inline constexpr std::int32_t VYRDON_JogParams_12Positions_StepSize_From_Firmware = 34133;
inline constexpr GroupBlock Block{.velocityAcceleration = 312920, .velocity = 76955648,
                                  .jogStepSize = VYRDON_JogParams_6Positions_StepSize_From_Firmware,
                                  .jogAcceleration = 312920, .jogVelocity = 76955648, .backlash = 0,
                                  .homeVelocity = 12215182, .homeOffset = 56888,
                                  .panelJoystickMaxVelocity = 76955648, .panelJoystickAcceleration = 312920};
}  // namespace Vyrdon
namespace Post {
inline constexpr double PositionScalePerMm_FromProtocolDocument = 409600.0;
inline constexpr GroupBlock Block{.velocityAcceleration = 22530, .velocity = 109936640, .jogStepSize = 40960,
                                  .jogAcceleration = 22530, .jogVelocity = 109936640, .backlash = 4096,
                                  .homeVelocity = 21987328, .homeOffset = 204800,
                                  .panelJoystickMaxVelocity = 21987328, .panelJoystickAcceleration = 4506};
}  // namespace Post
namespace Glig {
inline constexpr double PositionScalePerMm_FromProtocolDocument = 2008645.63;
inline constexpr GroupBlock Block{.velocityAcceleration = 22097, .velocity = 107822961, .jogStepSize = 200862,
                                  .jogAcceleration = 22097, .jogVelocity = 107822961, .backlash = 40172,
                                  .homeVelocity = 53911481, .homeOffset = 200862,
                                  .panelJoystickMaxVelocity = 107822961, .panelJoystickAcceleration = 22097};
}  // namespace Glig

constexpr SimulatedGantrBStage Linear(const MotionControl::Devices::ConnectedProducts::StepperStageIdentity& identity,
                                      double maxPosition, const GroupBlock& group) {
    return {.identity = identity, .partNumber = identity.name, .rotary = false, .maxPosition = maxPosition, .records = GroupRecords(group)};
}

constexpr SimulatedGantrBStage Wheel(const MotionControl::Devices::ConnectedProducts::StepperStageIdentity& identity,
                                     std::int32_t jogStepSize) {
    return {.identity = identity,
            .partNumber = identity.name,
            .rotary = true,
            .maxPosition = Vyrdon::VYRDON_MicrostepsPerRevolution_From_FromProtocolDocument,
            .records = GroupRecords(Vyrdon::Block, jogStepSize)};
}

// In the factory's order; the travel is the double product of millimetres
// and scale, unrounded.
inline constexpr SimulatedGantrBStage All[] = {
    Linear(Stages::VELMOG, 25 * Velj::PositionScalePerMm_FromProtocolDocument, Velj::Block),
    Linear(Stages::VELMOH, 50 * Velj::PositionScalePerMm_FromProtocolDocument, Velj::Block),
    Wheel(Stages::VYA, Vyrdon::VYRDON_JogParams_6Positions_StepSize_From_Firmware),
    Wheel(Stages::VYRB, Vyrdon::VYRDON_JogParams_12Positions_StepSize_From_Firmware),
    Wheel(Stages::VYRDC, Vyrdon::VYRDON_JogParams_6Positions_StepSize_From_Firmware),
    Linear(Stages::DUNVA, 6 * Dunvelk::PositionScalePerMm_FromProtocolDocument, Dunvelk::Block),
    Linear(Stages::DUNVB, 13 * Dunvelk::PositionScalePerMm_FromProtocolDocument, Dunvelk::Block),
    Linear(Stages::DUNVC, 25 * Dunvelk::PositionScalePerMm_FromProtocolDocument, Dunvelk::Block),
    Linear(Stages::GLIMBD, 6 * Glig::PositionScalePerMm_FromProtocolDocument, Glig::Block),
    Linear(Stages::GLIMBE, 13 * Glig::PositionScalePerMm_FromProtocolDocument, Glig::Block),
    Linear(Stages::GLIMBF, 25 * Glig::PositionScalePerMm_FromProtocolDocument, Glig::Block),
    Linear(Stages::KOVRA, 13 * Post::PositionScalePerMm_FromProtocolDocument, Post::Block),
    Linear(Stages::DWEA, 13 * Post::PositionScalePerMm_FromProtocolDocument, Post::Block),
};

// What a text that names no stage selects: the 6 mm DUNVELK stage.
inline constexpr const SimulatedGantrBStage& Default = All[5];

// The stage whose part number is `actuatorType` (exactly, case-sensitively,
// untrimmed), or the default stage for any other text, the empty one
// included.
constexpr const SimulatedGantrBStage& FindOrDefault(std::string_view actuatorType) {
    for (const SimulatedGantrBStage& stage : All) {
        if (stage.identity.name == actuatorType) {
            return stage;
        }
    }
    return Default;
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedGantrBStages
