#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Converters {

// The nearest signed 64-bit integer, halves away from zero (2.5 gives 3,
// -2.5 gives -3). Values beyond the 64-bit range, infinities included,
// saturate at its ends; NaN gives 0.
std::int64_t RoundToDeviceUnits(double value);

}  // namespace Corvelin::MotionControl::Devices::Converters
