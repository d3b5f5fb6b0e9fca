#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace Corvelin::MotionControl::Utilities {

// Conversions into a narrower integer that clamp at the target's ends instead
// of wrapping or being undefined; NaN gives 0. Any thread; cannot fail.
template <std::integral Int>
Int SaturatingTruncate(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    // The maximum of a 64-bit type is not exactly a double: compare with the
    // next power of two.
    if (value >= static_cast<double>(std::numeric_limits<Int>::max()) + 1.0) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

// To the nearest integer, halves away from zero.
template <std::integral Int>
Int SaturatingRound(double value) {
    return SaturatingTruncate<Int>(std::round(value));
}

template <std::integral Int>
Int SaturatingNarrow(std::int64_t value) {
    if (value < static_cast<std::int64_t>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    if (value > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

}  // namespace Corvelin::MotionControl::Utilities
