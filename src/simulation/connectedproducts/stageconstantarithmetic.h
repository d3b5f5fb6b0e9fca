#pragma once

#include <cmath>
#include <cstdint>

// The arithmetic by which simulated stage constants are derived from the
// firmware's numbers. Each rule is fixed (truncation versus rounding, the
// width of an intermediate) because the derived numbers must equal the
// firmware's own to the count.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::StageConstantArithmetic {

// An integer computed from doubles: truncated toward zero. The values come
// from built-in constants and lie well inside the target's range.
inline std::int32_t TruncatedInt32(double value) { return static_cast<std::int32_t>(std::trunc(value)); }
inline std::uint32_t TruncatedUInt32(double value) { return static_cast<std::uint32_t>(std::trunc(value)); }

// scale x value formed in extended precision, truncated toward zero to 64
// bits, of which the low 32 bits are kept (a home velocity from a default
// velocity: 0.1 x 13421773 gives 1342177).
inline std::uint32_t TruncatedProductLow32(double scale, std::uint32_t value) {
    const long double product = static_cast<long double>(scale) * static_cast<long double>(value);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(product)));
}

// A physical limit over a scale, rounded half away from zero, as a 16-bit
// word (0.4 over 1/32767 gives 13107).
inline std::uint16_t RoundedUInt16(double limit, double scale) {
    return static_cast<std::uint16_t>(std::lround(limit / scale));
}

// A physical velocity or acceleration in device units: times the conversion
// factor, rounded to the nearest integer (250 mm/s x 134217.728 gives
// 33554432).
inline std::uint32_t ToDeviceUnits(double physical, double conversionFactor) {
    return static_cast<std::uint32_t>(std::llround(physical * conversionFactor));
}

// Integer divisions of the derived numbers: a jog step is a travel over a
// divisor (signed for linear travel, unsigned for one revolution), a low-gear
// joystick velocity a velocity over a divisor.
inline std::int32_t DividedSigned(std::int32_t numerator, std::int32_t divisor) { return numerator / divisor; }
inline std::uint32_t DividedUnsigned(std::uint32_t numerator, std::uint32_t divisor) { return numerator / divisor; }

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::StageConstantArithmetic
