#pragma once

#include <cstdint>
#include <mutex>

#include "utilities/resultcode.h"
#include "utilities/byteutilities.h"
#include "utilities/generaterandomdatautilities.h"

namespace Corvelin::MotionControl::Utilities {

// Flags choosing the terms of a generated signal; any combination may be set.
enum class WaveOutputType : std::uint8_t {
    Constant = 1,  // the target output level
    Wave = 2,      // the sine or cosine term
    Noise = 4,     // the random term
};

constexpr WaveOutputType operator|(WaveOutputType left, WaveOutputType right) {
    return static_cast<WaveOutputType>(static_cast<std::uint8_t>(left) | static_cast<std::uint8_t>(right));
}

// Any other value adds no wave term.
enum class WaveFunctionType : std::uint8_t {
    Sine = 0,
    Cosine = 1,
};

// A synthetic integer signal, sample by sample: a constant level, plus a sine
// or cosine wave, plus random noise, clamped to [minimum, maximum]. Simulated
// detectors read it from several threads; every setting and every sample is
// atomic.
//
// Initially the signal is the constant 0 and the range is [0, 0], so every
// sample is 0 until the range is set. Set a positive cycle time before
// enabling the wave; a minimum above the maximum is not supported.
class GenerateWaveDataUtilities {
public:
    GenerateWaveDataUtilities() = default;
    virtual ~GenerateWaveDataUtilities() = default;

    // Each setter stores its value and returns Success.
    ResultCode SetSimulationFunction(WaveFunctionType function);
    ResultCode SetOutputType(WaveOutputType outputType);
    // Samples per full wave.
    ResultCode SetCycleTime(double cycleTime);
    ResultCode SetMinRange(int minimum);
    ResultCode SetMaxRange(int maximum);
    // The constant level.
    ResultCode SetTargetOutput(int targetOutput);
    // The wave's amplitude.
    ResultCode SetTargetRange(int targetRange);
    // The noise amplitude, plus or minus.
    ResultCode SetTargetNoise(int targetNoise);

    // Sample `index`; any index is valid (the wave repeats every cycle and a
    // negative index gives a negative angle). The sum of the terms is clamped
    // to the range and truncated toward zero.
    std::int32_t GetWaveValue(std::int32_t index);

private:
    // Part of the simulated signal's character: the samples are computed with
    // this approximation of pi, so that, for example, cos(270 degrees) comes
    // out slightly negative.
    static constexpr double Pi = 3.1415926;
    static constexpr double HalfCircleDegrees = 180.0;
    static constexpr double FullCircleDegrees = 360.0;

    std::recursive_mutex mutex_;
    WaveOutputType outputType_ = WaveOutputType::Constant;
    double cycleTime_ = 0.0;
    std::int32_t minimum_ = 0;
    std::int32_t maximum_ = 0;
    std::int32_t targetOutput_ = 0;
    std::int32_t targetRange_ = 0;
    std::int32_t targetNoise_ = 0;
    WaveFunctionType function_ = WaveFunctionType::Sine;
    ByteUtilities byteUtilities_;
    GenerateRandomDataUtilities random_;
};

}  // namespace Corvelin::MotionControl::Utilities
