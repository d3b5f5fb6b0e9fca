/*
 * Checks the simulated wave samples and the random values behind a wide range of settings. A wave
 * object is configured through setters that return a ResultCode, then GetWaveValue is asked for a
 * sample by index; constant level, wave and noise add up according to the output type, and the sum
 * is limited to the minimum and maximum range. Exact values are expected for sine and cosine,
 * while random results are checked by bounds and by how many different values turn up.
 */
#include "utilities/generatewavedatautilities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace Corvelin::MotionControl::Utilities {
namespace {

// Both ends are included, so -3 to 3 gives seven samples. The counter steps once past last, which
// must therefore stay below the int32_t maximum.
std::vector<std::int32_t> Samples(GenerateWaveDataUtilities& wave, std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> samples;
    for (std::int32_t i = first; i <= last; ++i) {
        samples.push_back(wave.GetWaveValue(i));
    }
    return samples;
}

TEST(GenerateWaveDataUtilitiesTest, EverySampleIsZeroUntilTheRangeIsSet) {
    GenerateWaveDataUtilities wave;
    EXPECT_EQ(Samples(wave, -3, 3), std::vector<std::int32_t>(7, 0));

    EXPECT_EQ(wave.SetOutputType(WaveOutputType::Constant | WaveOutputType::Wave | WaveOutputType::Noise),
              ResultCode::Success);
    EXPECT_EQ(wave.SetTargetOutput(100), ResultCode::Success);
    EXPECT_EQ(wave.SetTargetRange(100), ResultCode::Success);
    EXPECT_EQ(wave.SetTargetNoise(10), ResultCode::Success);
    EXPECT_EQ(wave.SetCycleTime(8), ResultCode::Success);
    // Level, amplitude, noise and cycle time are all set by now, yet the samples stay 0 because
    // neither SetMinRange nor SetMaxRange has been called.
    EXPECT_EQ(Samples(wave, -3, 3), std::vector<std::int32_t>(7, 0));
}

TEST(GenerateWaveDataUtilitiesTest, CosineAroundAConstantLevelIsTruncatedAndClamped) {
    GenerateWaveDataUtilities wave;
    EXPECT_EQ(wave.SetOutputType(WaveOutputType::Constant | WaveOutputType::Wave), ResultCode::Success);
    EXPECT_EQ(wave.SetSimulationFunction(WaveFunctionType::Cosine), ResultCode::Success);
    EXPECT_EQ(wave.SetTargetOutput(100), ResultCode::Success);
    EXPECT_EQ(wave.SetTargetRange(100), ResultCode::Success);
    EXPECT_EQ(wave.SetCycleTime(8), ResultCode::Success);
    EXPECT_EQ(wave.SetMinRange(-1000), ResultCode::Success);
    EXPECT_EQ(wave.SetMaxRange(1000), ResultCode::Success);

    // 99 at sample 6: with the short pi, cos(270 degrees) is slightly negative.
    EXPECT_EQ(Samples(wave, 0, 8), (std::vector<std::int32_t>{200, 170, 100, 29, 0, 29, 99, 170, 200}));

    EXPECT_EQ(wave.SetMinRange(0), ResultCode::Success);
    EXPECT_EQ(wave.SetMaxRange(150), ResultCode::Success);
    // The upper limit turns 200 and 170 into 150, while 100 lies inside the range and passes
    // unchanged.
    EXPECT_EQ(Samples(wave, 0, 2), (std::vector<std::int32_t>{150, 150, 100}));
}

TEST(GenerateWaveDataUtilitiesTest, SineFollowsNegativeAndHugeIndices) {
    GenerateWaveDataUtilities wave;
    EXPECT_EQ(wave.SetOutputType(WaveOutputType::Wave), ResultCode::Success);
    EXPECT_EQ(wave.SetSimulationFunction(WaveFunctionType::Sine), ResultCode::Success);
    EXPECT_EQ(wave.SetTargetRange(100), ResultCode::Success);
    EXPECT_EQ(wave.SetCycleTime(4), ResultCode::Success);
    EXPECT_EQ(wave.SetMinRange(-1000), ResultCode::Success);
    EXPECT_EQ(wave.SetMaxRange(1000), ResultCode::Success);

    // Truncation toward zero: sin(90 degrees) is just below 1 with the short pi.
    EXPECT_EQ(Samples(wave, -2, 4), (std::vector<std::int32_t>{0, -99, 0, 99, 0, -99, 0}));
    // 2147483647 = 3 (mod 4): 270 degrees.
    EXPECT_EQ(wave.GetWaveValue(std::numeric_limits<std::int32_t>::max()), -99);
    // -2147483648 is a multiple of 4, so it falls on the start of a cycle.
    EXPECT_EQ(wave.GetWaveValue(std::numeric_limits<std::int32_t>::min()), 0);

    // The setter accepts the value 2, but the wave part then contributes nothing.
    EXPECT_EQ(wave.SetSimulationFunction(static_cast<WaveFunctionType>(2)), ResultCode::Success);
    EXPECT_EQ(Samples(wave, 0, 3), std::vector<std::int32_t>(4, 0));
}

TEST(GenerateWaveDataUtilitiesTest, NoiseStaysWithinItsAmplitude) {
    GenerateWaveDataUtilities wave;
    EXPECT_EQ(wave.SetOutputType(WaveOutputType::Noise), ResultCode::Success);
    EXPECT_EQ(wave.SetTargetNoise(10), ResultCode::Success);
    EXPECT_EQ(wave.SetMinRange(-1000), ResultCode::Success);
    EXPECT_EQ(wave.SetMaxRange(1000), ResultCode::Success);

    std::set<std::int32_t> seen;
    for (std::int32_t i = 0; i < 2000; ++i) {
        const std::int32_t sample = wave.GetWaveValue(i);
        // ASSERT ends the test at the first sample out of bounds instead of reporting up to 2000
        // of them.
        ASSERT_GE(sample, -10);
        ASSERT_LE(sample, 10);
        seen.insert(sample);
    }
    // Whole numbers from -10 to 10 allow 21 different samples; seeing more than 10 rules out noise
    // that is stuck or barely moves.
    EXPECT_GT(seen.size(), 10u);
}

TEST(GenerateWaveDataUtilitiesTest, WaveWithoutCycleTimeGivesZeroNotGarbage) {
    GenerateWaveDataUtilities wave;
    EXPECT_EQ(wave.SetOutputType(WaveOutputType::Wave), ResultCode::Success);
    EXPECT_EQ(wave.SetTargetRange(100), ResultCode::Success);
    EXPECT_EQ(wave.SetMinRange(-1000), ResultCode::Success);
    EXPECT_EQ(wave.SetMaxRange(1000), ResultCode::Success);
    // No cycle time has been set, so there is no length to divide the index by. The sample must be
    // a plain 0 and not the result of a division by zero.
    EXPECT_EQ(Samples(wave, -1, 1), std::vector<std::int32_t>(3, 0));
}

TEST(GenerateRandomDataUtilitiesTest, IntegersCoverBothBoundsInEitherOrder) {
    GenerateRandomDataUtilities random;
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        // The larger bound is passed first on purpose; the result must still lie in 1 to 5 with
        // both ends possible. With even odds, missing one of five values in 1000 draws is
        // practically impossible.
        const int value = random.GetRandomInt(5, 1);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 5);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(random.GetRandomInt(7, 7), 7);
}

TEST(GenerateRandomDataUtilitiesTest, DoublesExcludeTheUpperBound) {
    GenerateRandomDataUtilities random;
    for (int i = 0; i < 1000; ++i) {
        const double value = random.GetRandomDouble(10.0, -10.0);
        ASSERT_GE(value, -10.0);
        ASSERT_LT(value, 10.0);
    }
    EXPECT_EQ(random.GetRandomDouble(3.0, 3.0), 3.0);
    // A span that is not finite cannot be scaled, so the lower bound comes back.
    EXPECT_EQ(random.GetRandomDouble(-1.0, std::numeric_limits<double>::infinity()), -1.0);
    // Both bounds are finite here, but their difference overflows to infinity, which leads to the
    // same result.
    EXPECT_EQ(random.GetRandomDouble(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()),
              -std::numeric_limits<double>::max());
}

TEST(GenerateRandomDataUtilitiesTest, BooleansTakeBothValues) {
    GenerateRandomDataUtilities random;
    std::set<bool> seen;
    // Stops as soon as both values have turned up. For a fair draw, 200 equal results in a row
    // have a chance of 2 to the power of -199.
    for (int i = 0; i < 200 && seen.size() < 2; ++i) {
        seen.insert(random.GetRandomBool());
    }
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
