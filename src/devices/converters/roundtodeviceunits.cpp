#include "devices/converters/roundtodeviceunits.h"

#include <cmath>
#include <limits>

namespace Corvelin::MotionControl::Devices::Converters {

std::int64_t RoundToDeviceUnits(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = std::round(value);
    // 2^63 is exact in a double; every double below it fits in an int64.
    constexpr double twoToThe63 = 9223372036854775808.0;
    if (rounded >= twoToThe63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (rounded < -twoToThe63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(rounded);
}

}  // namespace Corvelin::MotionControl::Devices::Converters
