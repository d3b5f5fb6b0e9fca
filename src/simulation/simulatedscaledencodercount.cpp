/*
 * Scales a stored count and saturates the result: -3 at 2.5 and 0.5 gives -3.75, reported as -3.
 */
#include "simulation/simulatedscaledencodercount.h"

#include <cmath>
#include <limits>

namespace Corvelin::MotionControl::Simulation {

std::int32_t SimulatedScaledEncoderCount(std::int32_t stored, double microstepsPerFullStep, double conversionFactor) {
    const long double scaled = static_cast<long double>(stored) * static_cast<long double>(microstepsPerFullStep) *
                               static_cast<long double>(conversionFactor);
    const long double truncated = std::trunc(scaled);
    // Both ends are checked before the cast, because converting an out-of-range floating-point
    // value to an integer is undefined behaviour.
    if (truncated >= static_cast<long double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (truncated <= static_cast<long double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(truncated);
}

}  // namespace Corvelin::MotionControl::Simulation
