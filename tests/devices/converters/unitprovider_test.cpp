/*
 * Checks a table of units that the provider fills while it is constructed, that callers search by
 * unit and measure, and that they extend by registering a name under a measure. The two keys
 * differ: name and measure must be unique, whereas several entries may share a unit and measure.
 * Further tests cover running out of memory during construction, registration from several threads
 * at once, and the one shared instance handed to all callers.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "devices/converters/unitprovider.h"
#include "support/allocationfailure.h"

namespace Corvelin::MotionControl::Devices::Converters {
namespace {

// One expected entry. The measure is needed beside the other two fields, since volts appear under
// two measures with the same name, and so do micrometres.
struct UnitRow {
    ConverterUnit unit;
    ConversionMeasure measure;
    const char* name;
};

// Every standard unit, with its name spelled out byte for byte.
const UnitRow standardUnits[] = {
    {ConverterUnit::Millimetres, ConversionMeasure::Distance, "mm"},
    {ConverterUnit::Millimetres, ConversionMeasure::Velocity, "mm/s"},
    {ConverterUnit::Millimetres, ConversionMeasure::Acceleration, "mm/s\xC2\xB2"},
    {ConverterUnit::Degrees, ConversionMeasure::Distance, "degrees"},
    {ConverterUnit::Degrees, ConversionMeasure::Velocity, "degrees/s"},
    {ConverterUnit::Degrees, ConversionMeasure::Acceleration, "degrees/s\xC2\xB2"},
    {ConverterUnit::Micrometres, ConversionMeasure::Distance, "\xCE\xBCm"},
    {ConverterUnit::Volts, ConversionMeasure::Voltage, "V"},
    {ConverterUnit::Newtons, ConversionMeasure::Force, "N"},
    {ConverterUnit::Percentage, ConversionMeasure::NormalizedStrainGauge, "%"},
    {ConverterUnit::Volts, ConversionMeasure::RescaledVoltage, "V"},
    {ConverterUnit::Micrometres, ConversionMeasure::RescaledDistance, "\xCE\xBCm"},
    {ConverterUnit::Degrees, ConversionMeasure::Phase, "\xC2\xB0"},
    {ConverterUnit::Hertz, ConversionMeasure::Frequency, "Hz"},
    {ConverterUnit::Milliamps, ConversionMeasure::Current, "mA"},
    {ConverterUnit::Orbisense, ConversionMeasure::TrackingSignal, "OB Unit"},
};

// A provider short of a unit would fail conversions later for no visible
// reason; it is not made at all.
TEST(UnitProviderTest, AStandardUnitThatCannotBeStoredFailsTheConstruction) {
    // The outcome is kept in a flag and checked after failing has left its scope, because a failed
    // EXPECT needs memory for its own message.
    bool threw = false;
    {
        Testing::AllocationFailure failing;
        try {
            // Only std::bad_alloc is caught; any other exception leaves the test body and fails
            // the test.
            UnitProvider provider;
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    EXPECT_TRUE(threw);
}

TEST(UnitProviderTest, KnowsEveryStandardUnitByUnitAndMeasure) {
    UnitProvider provider;
    for (const auto& row : standardUnits) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<Unit> unit;
        // An ASSERT, as the lines below dereference unit and would crash on null.
        ASSERT_EQ(provider.GetUnit(row.unit, row.measure, unit), ResultCode::Success);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetName(), row.name);
        EXPECT_EQ(unit->GetConversionMeasure(), row.measure);
        EXPECT_EQ(unit->GetConverterUnit(), row.unit);
        // The same row is looked up again by its other key, name and measure, so both searches are
        // covered for each unit.
        EXPECT_TRUE(provider.IsUnitRegistered(row.name, row.measure));
    }
}

TEST(UnitProviderTest, MissingCombinationFailsAndLeavesOutputAlone) {
    UnitProvider provider;
    // A recognisable unit goes in as the output, so that a failed lookup which cleared or replaced
    // it would be noticed.
    auto previous = std::make_shared<Unit>("keep", ConversionMeasure::Time, ConverterUnit::Minutes);
    std::shared_ptr<Unit> unit = previous;

    // No micrometre velocity, nothing for measure 18, no degrees of voltage.
    EXPECT_EQ(provider.GetUnit(ConverterUnit::Micrometres, ConversionMeasure::Velocity, unit), ResultCode::Fail);
    EXPECT_EQ(provider.GetUnit(ConverterUnit::Milliamps, static_cast<ConversionMeasure>(18), unit), ResultCode::Fail);
    EXPECT_EQ(provider.GetUnit(ConverterUnit::Degrees, ConversionMeasure::Voltage, unit), ResultCode::Fail);
    // Comparing shared pointers compares addresses, so this one check covers all three failed
    // lookups above.
    EXPECT_EQ(unit, previous);
}

TEST(UnitProviderTest, RefusesASecondUnitOfTheSameNameAndMeasureOnly) {
    UnitProvider provider;
    // Refused whatever the unit number; nothing is added.
    EXPECT_EQ(provider.RegisterUnit("mm", ConversionMeasure::Distance, ConverterUnit::Radians), ResultCode::Fail);
    std::shared_ptr<Unit> unit;
    // The table holds no radians at the start, so a hit here could only come from the refused
    // registration.
    EXPECT_EQ(provider.GetUnit(ConverterUnit::Radians, ConversionMeasure::Distance, unit), ResultCode::Fail);

    // Same name under another measure, and a name differing only in case,
    // are new units.
    EXPECT_EQ(provider.RegisterUnit("mm", ConversionMeasure::Voltage, ConverterUnit::Millimetres), ResultCode::Success);
    // This entry has the same unit and measure as the standard "mm", which is allowed because only
    // the name and measure are compared.
    EXPECT_EQ(provider.RegisterUnit("MM", ConversionMeasure::Distance, ConverterUnit::Millimetres), ResultCode::Success);
    EXPECT_TRUE(provider.IsUnitRegistered("mm", ConversionMeasure::Voltage));
    EXPECT_TRUE(provider.IsUnitRegistered("MM", ConversionMeasure::Distance));
    // A spelling that was never registered shows that names are matched exactly, not folded to one
    // case.
    EXPECT_FALSE(provider.IsUnitRegistered("Mm", ConversionMeasure::Distance));

    ASSERT_EQ(provider.GetUnit(ConverterUnit::Millimetres, ConversionMeasure::Voltage, unit), ResultCode::Success);
    EXPECT_EQ(unit->GetName(), "mm");
    // Lookups return the first registration of a unit and measure.
    ASSERT_EQ(provider.GetUnit(ConverterUnit::Millimetres, ConversionMeasure::Distance, unit), ResultCode::Success);
    // "MM" matches this unit and measure too, but was added after the standard entry, so the
    // lookup stops at "mm".
    EXPECT_EQ(unit->GetName(), "mm");
}

TEST(UnitProviderTest, ConcurrentRegistrationsOfOneNameLetExactlyOneThrough) {
    // Four threads each try the same 100 names, 400 attempts in all, and exactly 100 may succeed.
    // If the search for a duplicate and the insertion were not one locked step, two threads could
    // both find a name free and the count would exceed 100. No standard unit uses the jerk
    // measure, so every name starts out free.
    UnitProvider provider;
    constexpr int threadCount = 4;
    constexpr int nameCount = 100;
    std::atomic<int> successes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The lambda refers to locals of the test, which is sound only because the threads are
        // joined before those locals go.
        threads.emplace_back([&] {
            for (int i = 0; i < nameCount; ++i) {
                if (provider.RegisterUnit("u" + std::to_string(i), ConversionMeasure::Jerk, ConverterUnit::Millimetres) ==
                    ResultCode::Success) {
                    ++successes;
                }
            }
        });
    }
    // Joining comes before the count is read, and a std::thread destroyed while still joinable
    // would end the program.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(successes.load(), nameCount);
}

TEST(UnitProviderTest, SharedInstanceIsOneObjectForEveryCallerAndThread) {
    std::shared_ptr<UnitProvider> fromThreads[4];
    std::vector<std::thread> threads;
    for (auto& slot : fromThreads) {
        // Each thread writes its own array element, so the slots need no lock; the joins below
        // make the writes visible to this thread.
        threads.emplace_back([&slot] { slot = UnitProvider::GetSharedInstance(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto instance = UnitProvider::GetSharedInstance();
    // Without this check, five null pointers would compare equal and pass the loop below.
    ASSERT_NE(instance, nullptr);
    for (const auto& other : fromThreads) {
        EXPECT_EQ(other, instance);
    }

    // Releasing every share a caller holds does not end it: the next caller
    // gets the same object, with its table intact.
    const UnitProvider* raw = instance.get();
    for (auto& other : fromThreads) {
        other.reset();
    }
    std::shared_ptr<IUnitProvider> asInterface = UnitProvider::GetSharedInstance();
    // raw is converted to the interface type for this comparison, so it tests for the same object
    // even if the base sits at another offset.
    EXPECT_EQ(asInterface.get(), raw);
    std::shared_ptr<Unit> unit;
    EXPECT_EQ(asInterface->GetUnit(ConverterUnit::Millimetres, ConversionMeasure::Velocity, unit), ResultCode::Success);
    EXPECT_EQ(unit->GetName(), "mm/s");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Converters
