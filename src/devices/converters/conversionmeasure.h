#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Converters {

// What a value measures. 1 to 13 are numbered as the public ZORV_ScaleType,
// so a scale type from the C interface converts by a plain cast; the values
// above 13 are measures that only the converters know. 18 is unused.
enum class ConversionMeasure : std::uint32_t {
    Distance = 1,
    Velocity = 2,
    Acceleration = 3,
    Voltage = 4,
    Brightness = 5,
    Time = 6,
    Deceleration = 7,
    Jerk = 8,
    RescaledProportion = 9,
    SlewRate = 10,
    Force = 11,
    NormalizedStrainGauge = 12,
    RescaledVoltage = 13,
    RescaledDistance = 14,
    Phase = 15,
    Frequency = 16,
    Current = 17,
    TrackingSignal = 19,
};

}  // namespace Corvelin::MotionControl::Devices::Converters
