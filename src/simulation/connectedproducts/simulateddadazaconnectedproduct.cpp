/*
 * Turns a stage's own scales and its group's factors into the integer device values of a compact
 * DC servo stage. Construction is a chain: the stage-and-group constructor calls Derive once, a
 * private constructor unpacks the result, and the public constructor stores it through the common
 * base. Factors shared by a group are multiplied by per-stage scales only in Derive, so a change
 * of formula there reaches each stage built from constants, while the public constructor takes
 * finished values and scales nothing.
 */
#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"

#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"
#include "simulation/connectedproducts/stageconstantarithmetic.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

using namespace StageConstantArithmetic;

namespace {

// These five settings are fixed for each stage that Derive builds; what differs between groups
// comes in through SimulatedDadazAStageGroup instead.
constexpr ZORV_HomeLimitSwitch ReverseLimitSwitch = 1;
constexpr ZORV_JogMode SingleStep = 2;
// Has the same number as SingleStep but belongs to a different parameter, so swapping the two in
// the jog record would not show in the numbers.
constexpr ZORV_JogStopMode Profiled = 2;
constexpr ZORV_SoftLimitOperatingMode SoftLimitMode = 1;
constexpr ZORV_DcPidUpdateFilter NoUpdateFilter = 0;

}  // namespace

// Carries everything Derive computes in one object, so that the work is done once and not per
// constructor argument. Derive fills it by position: the fields must keep the order of its braced
// list, and swapping the two joystick numbers would still compile.
struct SimulatedDadazAConnectedProduct::Values {
    std::uint32_t joystickAcceleration;
    std::uint32_t joystickMaxVelocity;
    Features::SimulatedDcPidParams dcPid;
    Features::SimulatedGeneralMoveParams generalMove;
    Features::SimulatedHomeParams home;
    Features::SimulatedJogParams jog;
    Features::SimulatedLimitSwitchParams limitSwitch;
    Features::SimulatedVelocityParams velocity;
};

SimulatedDadazAConnectedProduct::SimulatedDadazAConnectedProduct(
    const std::string& partNumber, bool hasRotaryActuator, double maxPosition, DcConnectedProductId dcConnectedProductId,
    std::uint32_t joystickAcceleration, std::uint32_t joystickMaxVelocity, const Features::SimulatedDcPidParams& dcPid,
    const Features::SimulatedGeneralMoveParams& generalMove, const Features::SimulatedHomeParams& home,
    const Features::SimulatedJogParams& jog, const Features::SimulatedLimitSwitchParams& limitSwitch,
    const Features::SimulatedVelocityParams& velocity)
    : SimulatedConnectedProductOf(partNumber, hasRotaryActuator, maxPosition, generalMove, home, jog, limitSwitch,
                                  velocity),
      dcConnectedProductId_(dcConnectedProductId),
      joystickAcceleration_(joystickAcceleration),
      joystickMaxVelocity_(joystickMaxVelocity) {
    // The base has already stored the common records; this one exists only in the DC family, so it
    // is filled here.
    dcPid.CopyToStruct(dcPid_);
}

// The Values temporary lives until the delegated constructor returns, so passing it on by
// reference is valid.
SimulatedDadazAConnectedProduct::SimulatedDadazAConnectedProduct(const SimulatedDadazAStageConstants& stage,
                                                                 const SimulatedDadazAStageGroup& group)
    : SimulatedDadazAConnectedProduct(stage, Derive(stage, group)) {}

SimulatedDadazAConnectedProduct::SimulatedDadazAConnectedProduct(const SimulatedDadazAStageConstants& stage,
                                                                 const Values& values)
    : SimulatedDadazAConnectedProduct(stage.partNumber, stage.hasRotaryActuator, stage.maxPosition,
                                      stage.dcConnectedProductId, values.joystickAcceleration,
                                      values.joystickMaxVelocity, values.dcPid, values.generalMove, values.home,
                                      values.jog, values.limitSwitch, values.velocity) {}

SimulatedDadazAConnectedProduct::Values SimulatedDadazAConnectedProduct::Derive(
    const SimulatedDadazAStageConstants& stage, const SimulatedDadazAStageGroup& group) {
    using namespace SimulatedDadazAConstants;
    // A fixed home velocity is already in device units and skips the scale. With a factor of 1 and
    // a velocity scale of 4886.67, the scaled case gives 4886.67 and the fixed case gives 1.
    const double homeVelocity =
        group.homeVelocityIsFixed ? group.homeVelocityFactor : group.homeVelocityFactor * stage.velocityScale;
    // The joystick velocity multiplies left to right: maximum, then 0.9, then scale.
    const double joystickMaxVelocity =
        stage.joystickMaxVelocity_FromFirmware * 0.9 * stage.joystickVelocityScale_FromFirmware;
    // Each product stays a double until its conversion, so fractions are not lost early: an
    // acceleration of 392.1255 gives the joystick 0.9 * 392.1255 = 352.91, not nine tenths of an
    // already converted number. Distances go through the signed conversion and speeds and
    // accelerations through the unsigned one, so a negative speed or acceleration factor has no
    // valid result here.
    return Values{
        TruncatedUInt32(0.9 * stage.acceleration),
        TruncatedUInt32(joystickMaxVelocity),
        Features::SimulatedDcPidParams(group.derivative, NoUpdateFilter, group.integral, group.integralLimit,
                                       group.proportional),
        Features::SimulatedGeneralMoveParams(TruncatedInt32(group.backlashFactor * stage.positionScale)),
        Features::SimulatedHomeParams(group.homeDirection, ReverseLimitSwitch,
                                      TruncatedInt32(group.homeOffsetFactor * stage.positionScale),
                                      TruncatedUInt32(homeVelocity)),
        Features::SimulatedJogParams(TruncatedUInt32(group.jogAccelerationFactor * stage.accelerationScale),
                                     TruncatedUInt32(group.jogMaxVelocityFactor * stage.velocityScale),
                                     static_cast<std::uint32_t>(MinVelocity_FromFirmware), SingleStep,
                                     TruncatedInt32(group.jogStepSizeFactor * stage.positionScale), Profiled),
        Features::SimulatedLimitSwitchParams(group.clockwiseHardLimit, group.counterclockwiseHardLimit,
                                             PositiveInfinity_FromFirmware, NegativeInfinity_FromFirmware,
                                             SoftLimitMode),
        Features::SimulatedVelocityParams(TruncatedUInt32(stage.acceleration),
                                          TruncatedUInt32(group.velocityMaxVelocityFactor * stage.velocityScale),
                                          static_cast<std::uint32_t>(MinVelocity_FromFirmware)),
    };
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
