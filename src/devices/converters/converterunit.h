#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Converters {

// A physical unit, numbered as the public ZORV_Unit so that the two convert
// by a plain cast. For velocities and accelerations it names the unit of
// distance: millimetres per second is Millimetres.
enum class ConverterUnit : std::uint16_t {
    Unspecified = 0,
    Millimetres = 1,
    Degrees = 2,
    Radians = 3,
    Cycles = 4,
    Micrometres = 5,
    Volts = 6,
    EncoderCounts = 7,
    EncoderCountsPerCycle = 8,
    EncoderCountsPerCyclePerCycle = 9,
    Minutes = 10,
    Microseconds = 11,
    MillimetresPerSecondPerSecondPerSecond = 12,
    Percentage = 13,
    VoltsPerMillisecond = 14,
    Hertz = 16,
    Newtons = 17,
    Milliamps = 21,
    Orbisense = 22,
};

}  // namespace Corvelin::MotionControl::Devices::Converters
