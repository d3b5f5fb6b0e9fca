#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation {

// A simulated stepper controller's encoder counter as it reports it: the
// stored count times its microsteps per full step and then its conversion
// factor, in long double, truncated toward zero and held within the signed
// 32-bit range (a product beyond it gives that end, never a wrapped value).
// Any thread; cannot fail.
std::int32_t SimulatedScaledEncoderCount(std::int32_t stored, double microstepsPerFullStep, double conversionFactor);

}  // namespace Corvelin::MotionControl::Simulation
