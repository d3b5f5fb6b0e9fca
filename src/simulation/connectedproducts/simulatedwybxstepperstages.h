#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "productidentity/stepperstageidentity.h"
#include "simulation/connectedproducts/simulatedgantrbstages.h"
#include "simulation/connectedproducts/simulatedwybxstepperstage.h"
#include "simulation/connectedproducts/simulatedstageaxispartnumber.h"

// The actuators a stepper channel of the simulated universal motor
// controller can carry: one, the 50 mm VELMOH, with its group's records
// as the compact stepper controller has them (SimulatedGantrBStages::Velj),
// a single-axis stage-axis record naming its product id, and a joystick
// and travel of the channel's firmware. Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedWybXStepperStages {

namespace Stages = MotionControl::Devices::ConnectedProducts::StepperStages;

// The channel's firmware values for its actuator.
inline constexpr std::uint16_t CurrentLoopParams_Phase_FromFirmware = 2;
inline constexpr std::uint16_t CurrentLoopParams_Proportional_FromIdtFile = 20;
inline constexpr std::uint16_t CurrentLoopParams_Integral_FromIdtFile = 80;
inline constexpr std::uint16_t CurrentLoopParams_IntegralLimit_FromIdtFile = 32767;
inline constexpr std::uint16_t CurrentLoopParams_IntegralDeadBand_FromFirmware = 0;
inline constexpr std::uint16_t CurrentLoopParams_FeedForward_FromIdtFile = 500;
// The one scenario the channel holds a current-loop set under: the one the
// host asks for.
inline constexpr ZORV_CurrentLoopScenario CurrentLoopScenario = 0;
inline constexpr std::uint32_t SimulatedJerk = 1;
inline constexpr std::uint32_t JoystickParams_Value = 1;  // every gear value
inline constexpr ZORV_JoystickDirectionSense JoystickParams_DirectionSense = 1;
inline constexpr ZORV_StageAxisId StageAxisParams_AxisId = ZORV_StageAxisId_Single;
// The stage-axis record's limits are all 1: the channel's travel is the
// actuator's own (maxPosition), not the record's.
inline constexpr std::uint32_t StageAxisParams_Limit = 1;
inline constexpr std::uint32_t StageAxisParams_SerialNumber = 127000003;
inline constexpr float StageAxisParams_Scale = 500.0f;  // distance, velocity, acceleration

constexpr ZORV_StageAxisParams StageAxis(const MotionControl::Devices::ConnectedProducts::StepperStageIdentity& identity) {
    ZORV_StageAxisParams axis{.stageProductId = identity.id,
                              .stageAxisId = StageAxisParams_AxisId,
                              .partNumber = {},
                              .serialNumber = StageAxisParams_SerialNumber,
                              .countsPerUnit = StageAxisParams_Limit,
                              .minPosition = static_cast<std::int32_t>(StageAxisParams_Limit),
                              .maxPosition = static_cast<std::int32_t>(StageAxisParams_Limit),
                              .maxAcceleration = StageAxisParams_Limit,
                              .maxDeceleration = StageAxisParams_Limit,
                              .maxVelocity = StageAxisParams_Limit,
                              .gearboxRatio = static_cast<std::uint16_t>(StageAxisParams_Limit),
                              .reserved1 = {},
                              .distanceScaleFactor = StageAxisParams_Scale,
                              .velocityScaleFactor = StageAxisParams_Scale,
                              .accelerationScaleFactor = StageAxisParams_Scale,
                              .reserved2 = {}};
    SetStageAxisPartNumber(axis, identity.name);
    return axis;
}

inline constexpr SimulatedWybXStepperStage VELMOH{
    .identity = Stages::VELMOH,
    .partNumber = Stages::VELMOH.name,
    .rotary = false,
    .maxPosition = 50 * SimulatedGantrBStages::Velj::PositionScalePerMm_FromProtocolDocument,
    .records = SimulatedGantrBStages::GroupRecords(SimulatedGantrBStages::Velj::Block),
    .currentLoop = {.phase = CurrentLoopParams_Phase_FromFirmware,
                    .proportional = CurrentLoopParams_Proportional_FromIdtFile,
                    .integral = CurrentLoopParams_Integral_FromIdtFile,
                    .integralLimit = CurrentLoopParams_IntegralLimit_FromIdtFile,
                    .integralDeadBand = CurrentLoopParams_IntegralDeadBand_FromFirmware,
                    .feedForward = CurrentLoopParams_FeedForward_FromIdtFile,
                    .scalingFactor = 0.0f},
    .joystick = {.lowGearMaxVelocity = JoystickParams_Value,
                 .highGearMaxVelocity = JoystickParams_Value,
                 .lowGearAcceleration = JoystickParams_Value,
                 .highGearAcceleration = JoystickParams_Value,
                 .directionSense = JoystickParams_DirectionSense},
    .stageAxis = StageAxis(Stages::VELMOH),
    .jerk = SimulatedJerk,
};

// The actuator for a description's "ActuatorType": VELMOH for every text,
// its own name, other names, other cases and the empty text alike, so a
// stepper channel is never refused for its actuator.
constexpr const SimulatedWybXStepperStage& For(std::string_view /*actuatorType*/) { return VELMOH; }

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedWybXStepperStages
