/*
 * Computes each sample afresh from the stored settings and the index, keeping no position between
 * calls; only the noise term depends on earlier draws. The setters and GetWaveValue share one
 * mutex, so a sample sees no setting change halfway. The terms are summed as doubles, then
 * clamped, then truncated.
 */
#include "utilities/generatewavedatautilities.h"

#include <cmath>
#include <limits>

namespace Corvelin::MotionControl::Utilities {

namespace {

// Truncates toward zero, saturating at the ends of the 32-bit range; NaN
// (a wave enabled with no cycle time) gives 0.
std::int32_t TruncateToInt32(double value) {
    // NaN must be caught first: it fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

ResultCode GenerateWaveDataUtilities::SetSimulationFunction(WaveFunctionType function) {
    std::lock_guard lock(mutex_);
    function_ = function;
    return ResultCode::Success;
}

ResultCode GenerateWaveDataUtilities::SetOutputType(WaveOutputType outputType) {
    std::lock_guard lock(mutex_);
    outputType_ = outputType;
    return ResultCode::Success;
}

ResultCode GenerateWaveDataUtilities::SetCycleTime(double cycleTime) {
    std::lock_guard lock(mutex_);
    cycleTime_ = cycleTime;
    return ResultCode::Success;
}

ResultCode GenerateWaveDataUtilities::SetMinRange(int minimum) {
    // Stored without comparing it to the maximum. To move the range from [0, 0] to [50, 90] while
    // samples are read, set the maximum first, so that no sample meets a minimum above the
    // maximum.
    std::lock_guard lock(mutex_);
    minimum_ = minimum;
    return ResultCode::Success;
}

ResultCode GenerateWaveDataUtilities::SetMaxRange(int maximum) {
    std::lock_guard lock(mutex_);
    maximum_ = maximum;
    return ResultCode::Success;
}

ResultCode GenerateWaveDataUtilities::SetTargetOutput(int targetOutput) {
    std::lock_guard lock(mutex_);
    targetOutput_ = targetOutput;
    return ResultCode::Success;
}

ResultCode GenerateWaveDataUtilities::SetTargetRange(int targetRange) {
    std::lock_guard lock(mutex_);
    targetRange_ = targetRange;
    return ResultCode::Success;
}

ResultCode GenerateWaveDataUtilities::SetTargetNoise(int targetNoise) {
    std::lock_guard lock(mutex_);
    targetNoise_ = targetNoise;
    return ResultCode::Success;
}

std::int32_t GenerateWaveDataUtilities::GetWaveValue(std::int32_t index) {
    std::lock_guard lock(mutex_);
    const int flags = static_cast<int>(outputType_);
    // A cycle time of 0 gives infinity here, which matters only if the wave term is enabled: fmod
    // then returns NaN.
    const double degreesPerSample = FullCircleDegrees / cycleTime_;

    double value = 0.0;
    if (byteUtilities_.AreBitsSet(flags, static_cast<int>(WaveOutputType::Constant))) {
        value += targetOutput_;
    }
    if (byteUtilities_.AreBitsSet(flags, static_cast<int>(WaveOutputType::Wave))) {
        // With a cycle time of 8, each sample is 45 degrees: index 10 gives 450, reduced to 90,
        // and index -2 gives -90.
        const double degrees = std::fmod(static_cast<double>(index) * degreesPerSample, FullCircleDegrees);
        const double radians = degrees * Pi / HalfCircleDegrees;
        if (function_ == WaveFunctionType::Sine) {
            value += targetRange_ * std::sin(radians);
        } else if (function_ == WaveFunctionType::Cosine) {
            value += targetRange_ * std::cos(radians);
        }
    }
    if (byteUtilities_.AreBitsSet(flags, static_cast<int>(WaveOutputType::Noise))) {
        const double noise = targetNoise_;
        // A negative setting works too, since GetRandomDouble puts its bounds in order. Negating
        // the double also avoids overflow at the lowest 32-bit value.
        value += random_.GetRandomDouble(-noise, noise);
    }

    // A NaN sum passes both comparisons unchanged and becomes 0 in TruncateToInt32, even when 0
    // lies outside the range.
    if (value < minimum_) {
        value = minimum_;
    }
    if (value > maximum_) {
        value = maximum_;
    }
    return TruncateToInt32(value);
}

}  // namespace Corvelin::MotionControl::Utilities
