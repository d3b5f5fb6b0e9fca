/*
 * Supplies compile-time numbers in two layers: measured inputs first, then the per-stage scales
 * and accelerations computed from them. A derived constant reads ones declared above it, so an
 * input has to stay ahead of its use. Nothing is rounded here; fractions survive until a parameter
 * record is built. Changing a series scale therefore shifts several stages at once, while changing
 * a pitch shifts only the stage that owns it.
 */
#pragma once

#include <cstdint>

// The named values from which the simulated compact DC servo stages compute
// their parameter records. A name ending _FromFirmware is the value as the
// controller firmware uses it; a name without a suffix is derived here.
// Travel units: millimetres for linear stages, degrees for rotary ones.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedDadazAConstants {

inline constexpr char Unknown_PartNumber[] = "Unknown";

// Signed here, but cast to std::uint32_t where the velocity and jog records are built, so it must
// not become negative.
inline constexpr std::int32_t MinVelocity_FromFirmware = 0;
// This is 2 to the power 30, so it leaves headroom in an int32_t: adding up to 1073741823 still
// fits, one more overflows.
inline constexpr std::int32_t PositiveInfinity_FromFirmware = 1073741824;
// The distance from here to the positive bound is 2147483648, one more than an int32_t holds;
// subtract the two in a wider type.
inline constexpr std::int32_t NegativeInfinity_FromFirmware = -1073741824;

// Actuator series.
inline constexpr double Q3_AccelerationScale_FromFirmware = 187.467;
inline constexpr double Q3_MaxVelocity_FromFirmware = 0.5;
inline constexpr double Q3_PositionScale_FromFirmware = 12288.0;
// About 44.74 times the position scale of the same series, so velocity counts and position counts
// are different units and the scales cannot be exchanged.
inline constexpr double Q3_VelocityScale_FromFirmware = 549755.29;
// Equal to the Q3 value but kept apart, so that GwAQ4 can change without moving the Q3 stages. The
// series has no acceleration or velocity scale of its own here; GwAQ4 brings both.
inline constexpr double Q4_PositionScale_FromFirmware = 12288.0;
inline constexpr double Q5_AccelerationScale_FromFirmware = 261.417;
// Used for the linear Q5 stages and for the Q7 actuators, while HyndalQ5 takes the rotary value
// below. The two differ by less than one percent, so a mix-up would give plausible but wrong
// positions.
inline constexpr double Q5_PositionScale_Linear_FromFirmware = 34554.9621;
inline constexpr double Q5_PositionScale_Rotary_FromFirmware = 34304.0;
inline constexpr double Q5_VelocityScale_FromFirmware = 766618.108;

// Stages.
inline constexpr double GwAQ3_Pitch_FromFirmware = 7.5;
// Not an input of GwAQ3_VelocityScale below, which divides the Q3 series value and comes to
// 73300.71.
inline constexpr double GwAQ3_VelocityScale_FromFirmware = 42941.66;
inline constexpr double GwAQ4_AccelerationScale_FromFirmware = 95.276;
inline constexpr double GwAQ4_HomeOffset_FromFirmware = 0.0;
inline constexpr double GwAQ4_HomeVelocity_FromFirmware = 1.0;
inline constexpr double GwAQ4_MaxVelocity_FromFirmware = 4.0;
inline constexpr double GwAQ4_Pitch_FromFirmware = 7.5;
inline constexpr double GwAQ4_VelocityScale_FromFirmware = 36650.0;
// A physical speed, to be multiplied by a velocity scale before it reaches a device: 2.4 *
// 766618.108 = 1839883.46, well inside a uint32_t.
inline constexpr double BresAQ5_MaxVelocity_FromFirmware = 2.4;
inline constexpr double BresBQ5_MaxVelocity_FromFirmware = 2.4;
inline constexpr double BressCQ5_MaxVelocity_FromFirmware = 2.4;
// A pitch of 1 leaves the series scales as they are; the divisions below are still written out so
// that a new pitch would carry through to the three scales and the acceleration.
inline constexpr double BresAQ5_Pitch_FromFirmware = 1.0;
inline constexpr double BresBQ5_Pitch_FromFirmware = 1.0;
inline constexpr double BressCQ5_Pitch_FromFirmware = 1.0;
inline constexpr double HynAQ5_MaxVelocity_FromFirmware = 25.0;
// Close to, but not the same as, HyndalQ5_VelocityScale, which works out to 766618.108 / 17.87 =
// 42899.73.
inline constexpr double HynAQ5_VelocityScale_FromFirmware = 42941.66;
inline constexpr double HyndalQ5_Pitch_FromFirmware = 17.87;
inline constexpr double UnknownStage_MaxVelocity_FromFirmware = 1.0;
// A pitch below 1 enlarges the scales: dividing by 0.5 doubles them. Pitches are divisors, so none
// may be zero.
inline constexpr double Q3KA_Pitch_FromFirmware = 0.5;
inline constexpr double Q3KB_Pitch_FromFirmware = 0.5;
inline constexpr double Q3KC_Pitch_FromFirmware = 0.5;
// Slightly below the 2.4 of the Bres stages, although both sets end up with the same scales.
inline constexpr double Q5KA_MaxVelocity_FromFirmware = 2.3;
inline constexpr double Q5KB_MaxVelocity_FromFirmware = 2.3;
inline constexpr double Q5KC_MaxVelocity_FromFirmware = 2.3;
inline constexpr double Q5KA_Pitch_FromFirmware = 1.0;
inline constexpr double Q5KB_Pitch_FromFirmware = 1.0;
inline constexpr double Q5KC_Pitch_FromFirmware = 1.0;

// Derived per stage: scales are firmware scales over the stage's pitch; an
// acceleration is a default physical acceleration times the stage's scale.
inline constexpr double GwAQ3_AccelerationScale = Q3_AccelerationScale_FromFirmware / GwAQ3_Pitch_FromFirmware;
// The scale is 187.467 / 7.5 = 24.9956, so this is 99.9824, a little under 100; dropping the
// fraction gives 99.
inline constexpr double GwAQ3_Acceleration = 4 * GwAQ3_AccelerationScale;
// 12288 / 7.5 = 1638.4 counts for each travel unit, so a step of 0.5 is 819.2 counts before
// conversion.
inline constexpr double GwAQ3_PositionScale = Q3_PositionScale_FromFirmware / GwAQ3_Pitch_FromFirmware;
inline constexpr double GwAQ3_VelocityScale = Q3_VelocityScale_FromFirmware / GwAQ3_Pitch_FromFirmware;

// Starts from the stage's own firmware value, not from a series one: 95.276 / 7.5 = 12.70, which
// makes the acceleration below 50.81.
inline constexpr double GwAQ4_AccelerationScale = GwAQ4_AccelerationScale_FromFirmware / GwAQ4_Pitch_FromFirmware;
inline constexpr double GwAQ4_Acceleration = 4 * GwAQ4_AccelerationScale;
inline constexpr double GwAQ4_PositionScale = Q4_PositionScale_FromFirmware / GwAQ4_Pitch_FromFirmware;
// 36650 / 7.5 = 4886.67, about a fifteenth of the GwAQ3 scale although the pitch is the same; a
// velocity factor tuned for one does not suit the other.
inline constexpr double GwAQ4_VelocityScale = GwAQ4_VelocityScale_FromFirmware / GwAQ4_Pitch_FromFirmware;

inline constexpr double BresAQ5_AccelerationScale = Q5_AccelerationScale_FromFirmware / BresAQ5_Pitch_FromFirmware;
// 1.5 * 261.417 = 392.1255 at a pitch of 1.
inline constexpr double BresAQ5_Acceleration = 1.5 * BresAQ5_AccelerationScale;
inline constexpr double BresAQ5_PositionScale = Q5_PositionScale_Linear_FromFirmware / BresAQ5_Pitch_FromFirmware;
inline constexpr double BresAQ5_VelocityScale = Q5_VelocityScale_FromFirmware / BresAQ5_Pitch_FromFirmware;

// Equal to the BresAQ5 set only because the pitches are equal; each stage keeps its own set so
// that one can change alone.
inline constexpr double BresBQ5_AccelerationScale = Q5_AccelerationScale_FromFirmware / BresBQ5_Pitch_FromFirmware;
inline constexpr double BresBQ5_Acceleration = 1.5 * BresBQ5_AccelerationScale;
inline constexpr double BresBQ5_PositionScale = Q5_PositionScale_Linear_FromFirmware / BresBQ5_Pitch_FromFirmware;
inline constexpr double BresBQ5_VelocityScale = Q5_VelocityScale_FromFirmware / BresBQ5_Pitch_FromFirmware;

inline constexpr double BressCQ5_AccelerationScale = Q5_AccelerationScale_FromFirmware / BressCQ5_Pitch_FromFirmware;
inline constexpr double BressCQ5_Acceleration = 1.5 * BressCQ5_AccelerationScale;
inline constexpr double BressCQ5_PositionScale = Q5_PositionScale_Linear_FromFirmware / BressCQ5_Pitch_FromFirmware;
inline constexpr double BressCQ5_VelocityScale = Q5_VelocityScale_FromFirmware / BressCQ5_Pitch_FromFirmware;

inline constexpr double HyndalQ5_AccelerationScale = Q5_AccelerationScale_FromFirmware / HyndalQ5_Pitch_FromFirmware;
// The scale is 261.417 / 17.87 = 14.63, so the larger factor of 10 still gives only 146.29, less
// than the 392.13 of the linear Q5 stages.
inline constexpr double HyndalQ5_Acceleration = 10 * HyndalQ5_AccelerationScale;
// The one derivation from the rotary scale: 34304 / 17.87 = 1919.64 counts per degree.
inline constexpr double HyndalQ5_PositionScale = Q5_PositionScale_Rotary_FromFirmware / HyndalQ5_Pitch_FromFirmware;
inline constexpr double HyndalQ5_VelocityScale = Q5_VelocityScale_FromFirmware / HyndalQ5_Pitch_FromFirmware;

inline constexpr double Q3KA_AccelerationScale = Q3_AccelerationScale_FromFirmware / Q3KA_Pitch_FromFirmware;
// 187.467 / 0.5 = 374.934, and 0.4 of that is 149.97.
inline constexpr double Q3KA_Acceleration = 0.4 * Q3KA_AccelerationScale;
inline constexpr double Q3KA_PositionScale = Q3_PositionScale_FromFirmware / Q3KA_Pitch_FromFirmware;
// The largest scale here, 1099510.58. A velocity factor above about 3906 would take the product
// past the uint32_t range.
inline constexpr double Q3KA_VelocityScale = Q3_VelocityScale_FromFirmware / Q3KA_Pitch_FromFirmware;

inline constexpr double Q3KB_AccelerationScale = Q3_AccelerationScale_FromFirmware / Q3KB_Pitch_FromFirmware;
inline constexpr double Q3KB_Acceleration = 0.4 * Q3KB_AccelerationScale;
inline constexpr double Q3KB_PositionScale = Q3_PositionScale_FromFirmware / Q3KB_Pitch_FromFirmware;
inline constexpr double Q3KB_VelocityScale = Q3_VelocityScale_FromFirmware / Q3KB_Pitch_FromFirmware;

inline constexpr double Q3KC_AccelerationScale = Q3_AccelerationScale_FromFirmware / Q3KC_Pitch_FromFirmware;
inline constexpr double Q3KC_Acceleration = 0.4 * Q3KC_AccelerationScale;
inline constexpr double Q3KC_PositionScale = Q3_PositionScale_FromFirmware / Q3KC_Pitch_FromFirmware;
inline constexpr double Q3KC_VelocityScale = Q3_VelocityScale_FromFirmware / Q3KC_Pitch_FromFirmware;

inline constexpr double Q5KA_AccelerationScale = Q5_AccelerationScale_FromFirmware / Q5KA_Pitch_FromFirmware;
// Same inputs and factor as the Bres stages, hence also 392.1255.
inline constexpr double Q5KA_Acceleration = 1.5 * Q5KA_AccelerationScale;
inline constexpr double Q5KA_PositionScale = Q5_PositionScale_Linear_FromFirmware / Q5KA_Pitch_FromFirmware;
inline constexpr double Q5KA_VelocityScale = Q5_VelocityScale_FromFirmware / Q5KA_Pitch_FromFirmware;

inline constexpr double Q5KB_AccelerationScale = Q5_AccelerationScale_FromFirmware / Q5KB_Pitch_FromFirmware;
inline constexpr double Q5KB_Acceleration = 1.5 * Q5KB_AccelerationScale;
inline constexpr double Q5KB_PositionScale = Q5_PositionScale_Linear_FromFirmware / Q5KB_Pitch_FromFirmware;
inline constexpr double Q5KB_VelocityScale = Q5_VelocityScale_FromFirmware / Q5KB_Pitch_FromFirmware;

inline constexpr double Q5KC_AccelerationScale = Q5_AccelerationScale_FromFirmware / Q5KC_Pitch_FromFirmware;
inline constexpr double Q5KC_Acceleration = 1.5 * Q5KC_AccelerationScale;
inline constexpr double Q5KC_PositionScale = Q5_PositionScale_Linear_FromFirmware / Q5KC_Pitch_FromFirmware;
inline constexpr double Q5KC_VelocityScale = Q5_VelocityScale_FromFirmware / Q5KC_Pitch_FromFirmware;

// The Q7 actuators have no pitch: their scales are the Q5 series' own.
inline constexpr double Q7KA_AccelerationScale = Q5_AccelerationScale_FromFirmware;
// Follows the Q5 scale directly, so an edit to the Q5 series changes the Q7 actuators too.
inline constexpr double Q7KA_Acceleration = 1.5 * Q7KA_AccelerationScale;
inline constexpr double Q7KA_PositionScale = Q5_PositionScale_Linear_FromFirmware;
inline constexpr double Q7KA_VelocityScale = Q5_VelocityScale_FromFirmware;

inline constexpr double Q7KB_AccelerationScale = Q5_AccelerationScale_FromFirmware;
inline constexpr double Q7KB_Acceleration = 1.5 * Q7KB_AccelerationScale;
inline constexpr double Q7KB_PositionScale = Q5_PositionScale_Linear_FromFirmware;
inline constexpr double Q7KB_VelocityScale = Q5_VelocityScale_FromFirmware;

// To give one Q7 actuator different numbers, change its own lines here; the Q5 constants also feed
// the Bres, Hyndal and Q5K sets.
inline constexpr double Q7KC_AccelerationScale = Q5_AccelerationScale_FromFirmware;
inline constexpr double Q7KC_Acceleration = 1.5 * Q7KC_AccelerationScale;
inline constexpr double Q7KC_PositionScale = Q5_PositionScale_Linear_FromFirmware;
inline constexpr double Q7KC_VelocityScale = Q5_VelocityScale_FromFirmware;

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedDadazAConstants
