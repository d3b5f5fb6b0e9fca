/*
 * Checks how whole device units and physical values are converted into each other: by the shared
 * rounding step, by a linear factor, by a reciprocal factor and by a phase that repeats every
 * cycle. The tests use literal tables worked out by hand, so an expected value never comes from
 * the code under test. Inputs that have no sensible result, such as NaN, an infinity or a zero
 * factor, must end in 0 or at an integer limit instead of in undefined integer conversions.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "devices/converters/inverselinearunitconverter.h"
#include "devices/converters/linearunitconverter.h"
#include "devices/converters/orbisensephaseunitconverter.h"
#include "devices/converters/roundtodeviceunits.h"
#include "devices/converters/unit.h"

namespace Corvelin::MotionControl::Devices::Converters {
namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::nan("");

std::shared_ptr<const Unit> Millimetres() {
    return std::make_shared<Unit>("mm", ConversionMeasure::Distance, ConverterUnit::Millimetres);
}

TEST(RoundToDeviceUnitsTest, RoundsHalvesAwayFromZeroAndSaturates) {
    struct Case {
        double value;
        std::int64_t expected;
    };
    // 9223372036854775808.0 is 2^63, one more than int64Max, so casting it directly would be
    // undefined and the function has to clamp first. Its negative is exactly int64Min and fits.
    // NaN compares false with every bound, so a range check alone would let it through; it needs
    // its own way to 0.
    const Case cases[] = {
        {0.5, 1},
        {-0.5, -1},
        {2.5, 3},
        {-2.5, -3},
        {2.4999999, 2},
        {-0.4, 0},
        {333.333, 333},
        // The largest double below 2^63 still fits exactly.
        {9223372036854774784.0, 9223372036854774784},
        {9223372036854775808.0, int64Max},
        {-9223372036854775808.0, int64Min},
        {1e300, int64Max},
        {-1e300, int64Min},
        {infinity, int64Max},
        {-infinity, int64Min},
        {notANumber, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundToDeviceUnits(c.value), c.expected);
    }
}

TEST(LinearUnitConverterTest, DividesToPhysicalAndRoundsToDevice) {
    const auto unit = Millimetres();
    const LinearUnitConverter converter(unit, 2000.0);
    EXPECT_EQ(converter.GetUnit(), unit);

    // Device units are divided by the factor: 1 / 2000 is 0.0005 and -409600 / 2000 is -204.8.
    EXPECT_DOUBLE_EQ(converter.ConvertToPhysicalUnits(1), 0.0005);
    EXPECT_DOUBLE_EQ(converter.ConvertToPhysicalUnits(-409600), -204.8);
    // The way back multiplies, then rounds: 0.00025 * 2000 is 0.5, which goes up to 1, while
    // 12.3456 * 2000 is 24691.2, which goes down to 24691. 1e16 gives 2e19, above the limit of
    // about 9.22e18.
    EXPECT_EQ(converter.ConvertToDeviceUnits(0.00025), 1);
    EXPECT_EQ(converter.ConvertToDeviceUnits(-0.00025), -1);
    EXPECT_EQ(converter.ConvertToDeviceUnits(12.3456), 24691);
    // Out of range and non-numbers saturate rather than wrap.
    EXPECT_EQ(converter.ConvertToDeviceUnits(1e16), int64Max);
    EXPECT_EQ(converter.ConvertToDeviceUnits(-infinity), int64Min);
    EXPECT_EQ(converter.ConvertToDeviceUnits(notANumber), 0);
}

TEST(LinearUnitConverterTest, ZeroFactorGivesZeroInsteadOfInfinity) {
    const LinearUnitConverter converter(Millimetres(), 0.0);
    // Plain floating division would give infinity for 5 / 0 and NaN for 0 / 0, so both numerators
    // are tried.
    EXPECT_EQ(converter.ConvertToPhysicalUnits(5), 0.0);
    EXPECT_EQ(converter.ConvertToPhysicalUnits(0), 0.0);
    EXPECT_EQ(converter.ConvertToDeviceUnits(5.0), 0);
}

TEST(InverseLinearUnitConverterTest, TakesTheReciprocalAndMapsZeroToZero) {
    const auto unit = std::make_shared<Unit>("Hz", ConversionMeasure::Frequency, ConverterUnit::Hertz);
    const InverseLinearUnitConverter converter(unit, 1000.0);
    EXPECT_EQ(converter.GetUnit(), unit);

    EXPECT_EQ(converter.ConvertToPhysicalUnits(0), 0.0);
    EXPECT_EQ(converter.ConvertToDeviceUnits(0.0), 0);
    // 1000 / -0.0 is negative infinity, which would saturate to int64Min; negative zero has to
    // count as zero.
    EXPECT_EQ(converter.ConvertToDeviceUnits(-0.0), 0);
    EXPECT_DOUBLE_EQ(converter.ConvertToPhysicalUnits(4), 250.0);
    EXPECT_DOUBLE_EQ(converter.ConvertToPhysicalUnits(-8), -125.0);
    // Both directions divide the factor by the input, so 1000 / 3 gives 333.33 and rounds to 333.
    EXPECT_EQ(converter.ConvertToDeviceUnits(3.0), 333);
    EXPECT_EQ(converter.ConvertToDeviceUnits(-3.0), -333);
    EXPECT_EQ(converter.ConvertToDeviceUnits(400.0), 3);  // 2.5 rounds away from zero
    // A tiny value would overflow; an infinite one has a reciprocal of 0.
    EXPECT_EQ(converter.ConvertToDeviceUnits(1e-300), int64Max);
    EXPECT_EQ(converter.ConvertToDeviceUnits(-1e-300), int64Min);
    EXPECT_EQ(converter.ConvertToDeviceUnits(infinity), 0);
    EXPECT_EQ(converter.ConvertToDeviceUnits(notANumber), 0);
}

class OrbisensePhaseUnitConverterTest : public testing::Test {
protected:
    // Must stay declared before converter_, because members are initialised in declaration order
    // and converter_ takes this pointer.
    std::shared_ptr<const Unit> unit_ =
        std::make_shared<Unit>("\xC2\xB0", ConversionMeasure::Phase, ConverterUnit::Degrees);
    OrbisensePhaseUnitConverter converter_{unit_, 4096};
};

TEST_F(OrbisensePhaseUnitConverterTest, CountsWrapIntoOneCycleOfDegrees) {
    EXPECT_EQ(converter_.GetUnit(), unit_);
    struct Case {
        std::int64_t counts;
        double degrees;
    };
    // With 4096 counts to a cycle, -1024 wraps to 3072, and 3072 * 360 / 4096 is 270. int64Min is
    // a multiple of 4096 and so gives 0; it also has no positive counterpart, so negating it to
    // wrap would overflow.
    const Case cases[] = {
        {0, 0.0},        {1024, 90.0},   {-1024, 270.0}, {5120, 90.0},
        {4096, 0.0},     {-4096, 0.0},   {4095, 359.912109375},
        {-1, 359.912109375}, {int64Min, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts);
        const double degrees = converter_.ConvertToPhysicalUnits(c.counts);
        EXPECT_DOUBLE_EQ(degrees, c.degrees);
        EXPECT_GE(degrees, 0.0);
        EXPECT_LT(degrees, 360.0);
    }
}

TEST_F(OrbisensePhaseUnitConverterTest, DegreesWrapBeforeScalingToCounts) {
    struct Case {
        double degrees;
        std::int64_t counts;
    };
    // -90 wraps to 270 and then scales to 3072. 359.99 scales to about 4095.89, so rounding
    // reaches 4096: the result can equal the counts per cycle. 3600000000090 is ten thousand
    // million cycles plus 90 degrees.
    const Case cases[] = {
        {90.0, 1024},   {-90.0, 3072}, {450.0, 1024}, {0.0, 0},    {360.0, 0}, {-360.0, 0},
        // Just below a full cycle rounds up to a full cycle, not to 0.
        {359.99, 4096}, {3600000000090.0, 1024}, {infinity, 0}, {-infinity, 0}, {notANumber, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(converter_.ConvertToDeviceUnits(c.degrees), c.counts);
    }
}

TEST(OrbisensePhaseUnitConverterZeroTest, NoCountsPerCycleGivesZeroBothWays) {
    const OrbisensePhaseUnitConverter converter(
        std::make_shared<Unit>("\xC2\xB0", ConversionMeasure::Phase, ConverterUnit::Degrees), 0);
    // A remainder by 0 is undefined for integers, so the zero has to be caught before any
    // wrapping.
    EXPECT_EQ(converter.ConvertToPhysicalUnits(1024), 0.0);
    EXPECT_EQ(converter.ConvertToDeviceUnits(90.0), 0);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Converters
