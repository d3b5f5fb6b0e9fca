/*
 * Tests a single SettingStore without a manager. The constructor arguments fill a fixed-size
 * record, which GetSettingStruct and CopyName copy out, and SetSettingValue later puts a value in
 * it. Whether a value fits is asked separately through TakesValue, or through RefusalOf when the
 * reason is wanted. MakeStore builds most of the stores from a Bounds, and a table of RangeCase
 * entries runs the same check over each value type.
 */
#include "devices/features/framework/settingstore.h"
#include "support/valuebuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Testing::Integer;
using Testing::Float;
using Testing::Boolean;

// Packed members are read by value: a reference to them may be misaligned.
std::int64_t StoredIntegerIn(const ZORV_Value& value) {
    return value.integerValue;
}

// The minimum comes first, so {true, Integer(1), true, Integer(10)} reads as 1 to 10. A default
// Bounds has neither side set.
struct Bounds {
    bool hasMinimum = false;
    ZORV_Value minimum{};
    bool hasMaximum = false;
    ZORV_Value maximum{};
};

SettingStore MakeStore(ZORV_ValueType type, const Bounds& bounds, const std::string& name = "home.velocity",
                       const DiscreteValues& discreteValues = {}, std::optional<RecordField> field = std::nullopt) {
    // The constructor takes the maximum before the minimum, the reverse of Bounds. Both are
    // ZORV_Value, so swapping them would still compile.
    return SettingStore(7, type, name, "Home|Velocity", false, discreteValues, 2, 8, bounds.hasMaximum,
                        bounds.maximum, bounds.hasMinimum, bounds.minimum, field);
}

TEST(SettingStoreTest, ConstructionFillsTheRecordAndLeavesTheValueUnset) {
    const DiscreteValues directions{{1, "Forward"}, {2, "Reverse"}};
    SettingStore store(3, ZORV_ValueType_Integer, "home.direction", "Home|Direction", true, directions, 1, 7, true,
                       Integer(10), false, Integer(-4));

    ZORV_Setting record;
    // Fills the record with a non-zero pattern first, so a field that GetSettingStruct failed to
    // write would not pass for a zero.
    std::memset(&record, 0xA5, sizeof(record));
    store.GetSettingStruct(record);
    EXPECT_EQ(record.valueType, ZORV_ValueType_Integer);
    EXPECT_EQ(record.isValueSet, 0);
    EXPECT_EQ(record.scaleType, 1);
    EXPECT_EQ(record.unit, 7);
    EXPECT_STREQ(record.name, "home.direction");
    EXPECT_STREQ(record.displayName, "Home|Direction");
    EXPECT_EQ(record.isReadOnly, 1);
    EXPECT_EQ(record.hasDiscreteValues, 1);
    EXPECT_EQ(record.hasMax, 1);
    EXPECT_EQ(record.hasMin, 0);
    EXPECT_EQ(StoredIntegerIn(record.maxValue), 10);
    // The minimum's flag is clear, but the -4 given is still carried in the record. Readers must
    // go by hasMin, not by the value.
    EXPECT_EQ(StoredIntegerIn(record.minValue), -4);

    EXPECT_EQ(store.GetSettingKey(), 3);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.GetValueType(), ZORV_ValueType_Integer);
    // The stale entry must be gone afterwards: GetDiscreteValues replaces the caller's contents
    // and does not add to them.
    DiscreteValues copied{{9, "stale"}};
    store.GetDiscreteValues(copied);
    EXPECT_EQ(copied, directions);

    EXPECT_FALSE(store.IsValueSet());
    // SetSettingValue makes no checks of its own. The store is read-only and the number lies far
    // below the 32-bit range, yet it is stored in full.
    store.SetSettingValue(Integer(-12345678901));
    EXPECT_TRUE(store.IsValueSet());
    EXPECT_EQ(StoredIntegerIn(store.GetValue()), -12345678901);
    store.GetSettingStruct(record);
    EXPECT_EQ(record.isValueSet, 1);
    EXPECT_EQ(StoredIntegerIn(record.value), -12345678901);

    // Without discrete values the flag stays clear.
    EXPECT_EQ(MakeStore(ZORV_ValueType_Integer, {}).IsReadOnly(), false);
    ZORV_Setting plain;
    MakeStore(ZORV_ValueType_Integer, {}).GetSettingStruct(plain);
    EXPECT_EQ(plain.hasDiscreteValues, 0);
}

TEST(SettingStoreTest, LongNamesAreCutAndCopiedNamesAlwaysTerminated) {
    const std::string longName(200, 'n');
    const std::string longDisplayName(200, 'd');
    SettingStore store(0, ZORV_ValueType_Boolean, longName, longDisplayName, false, {}, 0, 0, false, {}, false, {});
    // The record has room for 127 characters and a terminator, so the 200 given are cut without an
    // error.
    EXPECT_EQ(store.GetName(), std::string(127, 'n'));
    ZORV_Setting record;
    store.GetSettingStruct(record);
    EXPECT_EQ(std::string(record.displayName), std::string(127, 'd'));

    char small[10];
    // The filler would run on after the copied text if CopyName left out the terminator. With 10
    // bytes, 9 characters of the name fit.
    std::memset(small, 'x', sizeof(small));
    ASSERT_TRUE(store.CopyName(small, sizeof(small)));
    EXPECT_EQ(std::string(small), std::string(9, 'n'));

    char whole[128];
    ASSERT_TRUE(store.CopyName(whole, sizeof(whole)));
    EXPECT_EQ(std::string(whole), std::string(127, 'n'));
}

TEST(SettingStoreTest, CopyNameRefusesWhatItCannotCopy) {
    SettingStore unnamed(0, ZORV_ValueType_Integer, "", "", false, {}, 0, 0, false, {}, false, {});
    SettingStore named = MakeStore(ZORV_ValueType_Integer, {});
    char buffer[16];
    std::memset(buffer, 'x', sizeof(buffer));

    // An empty name counts as nothing to copy. This call and the one with size 0 must both leave
    // the buffer as it was, which the check on its first byte shows.
    EXPECT_FALSE(unnamed.CopyName(buffer, sizeof(buffer)));
    EXPECT_FALSE(named.CopyName(nullptr, sizeof(buffer)));
    EXPECT_FALSE(named.CopyName(buffer, 0));
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(unnamed.GetName(), "");
}

// One setting and the values it must take or refuse. The label is also used as the test's name, so
// it may hold only letters, digits and underscores. Without a field, no record field narrows the
// range.
struct RangeCase {
    const char* label;
    ZORV_ValueType type;
    Bounds bounds;
    std::vector<ZORV_Value> accepted;
    std::vector<ZORV_Value> refused;
    std::optional<RecordField> field = std::nullopt;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const RangeCase& range, std::ostream* stream) {
    *stream << range.label;
}

class SettingStoreRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(SettingStoreRangeTest, TakesValue) {
    const RangeCase& range = GetParam();
    const SettingStore store = MakeStore(range.type, range.bounds, "home.velocity", {}, range.field);
    for (const ZORV_Value& value : range.accepted) {
        // Integer and float cases share this loop, so both members are printed; only the one that
        // matches the case's type means anything.
        EXPECT_TRUE(store.TakesValue(value)) << range.label << " should accept " << value.integerValue << " / "
                                                << value.floatValue;
    }
    for (const ZORV_Value& value : range.refused) {
        EXPECT_FALSE(store.TakesValue(value)) << range.label << " should refuse " << value.integerValue << " / "
                                                 << value.floatValue;
    }
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr std::int64_t Lowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Highest = std::numeric_limits<std::int64_t>::max();
// Held in 64 bits so that Int32Lowest - 1 and Int32Highest + 1 can be worked out without overflow.
constexpr std::int64_t Int32Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Highest = std::numeric_limits<std::int32_t>::max();

// Values at each limit are paired with the nearest ones outside it. A bound whose flag is clear is
// ignored, as with the 1 in IntegerUpToTen. When a range and a record field both apply, the
// narrower wins: SignedByteField allows -1000 to 1000, but its one-byte field stops at -128 and
// 127. A mask is tested by bits, not by size: 0x30 takes 0 and 0x30 but refuses 0x08, although
// that is smaller.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingStoreRangeTest,
    testing::Values(
        RangeCase{"IntegerOneToTen", ZORV_ValueType_Integer, {true, Integer(1), true, Integer(10)},
                  {Integer(1), Integer(10), Integer(5)},
                  {Integer(0), Integer(11), Integer(Lowest), Integer(Highest)}},
        // A side without a bound ends where a signed 32-bit value does.
        RangeCase{"IntegerUpToTen", ZORV_ValueType_Integer, {false, Integer(1), true, Integer(10)},
                  {Integer(10), Integer(Int32Lowest)},
                  {Integer(11), Integer(Int32Lowest - 1), Integer(-1000000000000), Integer(Lowest)}},
        RangeCase{"UnsignedThirtyTwoBit", ZORV_ValueType_Integer, {true, Integer(0), true, Integer(4294967295)},
                  {Integer(0), Integer(4294967295)},
                  {Integer(-1), Integer(4294967296)}},
        RangeCase{"UnboundedInteger", ZORV_ValueType_Integer, {}, {Integer(Int32Lowest), Integer(Int32Highest)},
                  {Integer(Lowest), Integer(Int32Lowest - 1), Integer(Int32Highest + 1), Integer(Highest)}},
        // Within the range, yet more than the record field behind the
        // setting keeps: a 2-byte field would store 65536 as 0.
        RangeCase{"TwoByteUnsignedField", ZORV_ValueType_Integer, {}, {Integer(0), Integer(65535)},
                  {Integer(-1), Integer(65536)}, RecordField::Of<std::uint16_t>(0)},
        RangeCase{"SignedByteField", ZORV_ValueType_Integer, {true, Integer(-1000), true, Integer(1000)},
                  {Integer(-128), Integer(127)}, {Integer(-129), Integer(128)}, RecordField::Of<std::int8_t>(0)},
        RangeCase{"MaskedBits", ZORV_ValueType_Integer, {}, {Integer(0), Integer(0x30)},
                  {Integer(0x08), Integer(0x40), Integer(-1)}, RecordField::Of<std::uint16_t>(0, 0x30)},
        RangeCase{"FloatFromMinusOnePointFive", ZORV_ValueType_Float, {true, Float(-1.5f), false, Float(0.0f)},
                  {Float(-1.5f), Float(1e30f)},
                  {Float(-1.6f), Float(-Infinity)}},
        RangeCase{"FloatUpToTwoPointFive", ZORV_ValueType_Float, {false, Float(0.0f), true, Float(2.5f)},
                  {Float(2.5f), Float(-3.0f)},
                  {Float(2.50001f)}},
        // NaN and the infinities never reach a controller, bounded or not.
        RangeCase{"UnboundedFloat", ZORV_ValueType_Float, {}, {Float(0.0f), Float(-3.4e38f)},
                  {Float(NaN), Float(Infinity), Float(-Infinity)}},
        RangeCase{"BoundedFloatAndNaN", ZORV_ValueType_Float, {true, Float(-1.5f), true, Float(1.5f)},
                  {Float(0.0f)},
                  {Float(NaN)}},
        RangeCase{"Boolean", ZORV_ValueType_Boolean, {}, {Boolean(true), Boolean(false)}, {}},
        RangeCase{"String", ZORV_ValueType_String, {}, {Integer(0)}, {}},
        // A bound on a type that has no order refuses everything.
        RangeCase{"BooleanWithAMinimum", ZORV_ValueType_Boolean, {true, Boolean(false), false, {}}, {},
                  {Boolean(true), Boolean(false)}},
        RangeCase{"StringWithAMaximum", ZORV_ValueType_String, {false, {}, true, Integer(0)}, {},
                  {Integer(0)}}),
    [](const testing::TestParamInfo<RangeCase>& param) { return std::string(param.param.label); });

// A refusal names the value and what it lies outside, as a log line ends.
TEST(SettingStoreTest, ARefusalNamesTheValueAndTheRangeItLiesOutside) {
    struct Case {
        SettingStore store;
        ZORV_Value value;
        const char* reason;
    };
    // An integer side without a bound is shown as the 32-bit limit, so a lone minimum of 0 reads
    // "0 to 2147483647". A float with one bound names just that bound, since its other side has no
    // limit to show. Floats are printed with enough digits to tell neighbouring values apart,
    // hence -1.60000002 for -1.6f. The masked field reports bits: 8 is 0x08, which shares none
    // with 0x30.
    const Case cases[] = {
        {MakeStore(ZORV_ValueType_Integer, {true, Integer(1), true, Integer(10)}), Integer(11),
         "its value 11 is outside its range 1 to 10."},
        {MakeStore(ZORV_ValueType_Integer, {true, Integer(0), false, {}}), Integer(Int32Highest + 1),
         "its value 2147483648 is outside its range 0 to 2147483647."},
        {MakeStore(ZORV_ValueType_Integer, {}, "n", {}, RecordField::Of<std::uint16_t>(0)), Integer(65536),
         "its value 65536 is outside the range 0 to 65535 its record field holds."},
        {MakeStore(ZORV_ValueType_Integer, {}, "n", {}, RecordField::Of<std::uint16_t>(0, 0x30)), Integer(8),
         "its value 8 has bits outside 0x30, the bits its record field holds."},
        {MakeStore(ZORV_ValueType_Float, {true, Float(-1.5f), true, Float(2.5f)}), Float(3.0f),
         "its value 3 is outside its range -1.5 to 2.5."},
        {MakeStore(ZORV_ValueType_Float, {true, Float(-1.5f), false, {}}), Float(-1.6f),
         "its value -1.60000002 is below its minimum -1.5."},
        {MakeStore(ZORV_ValueType_Float, {false, {}, true, Float(2.5f)}), Float(2.75f),
         "its value 2.75 is above its maximum 2.5."},
        {MakeStore(ZORV_ValueType_Float, {}), Float(NaN), "its value nan is not a finite number."},
        {MakeStore(ZORV_ValueType_String, {}), Testing::Text("a\nb"), "its text holds a line break."},
        {MakeStore(ZORV_ValueType_Boolean, {true, Boolean(false), false, {}}), Boolean(true),
         "it has a bound, which a setting of its type cannot honour, so it takes no value."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.store.RefusalOf(c.value), std::optional<std::string>(c.reason));
    }
    // No text means the value is accepted. 2147483647 is the last value an unbounded integer
    // setting takes.
    EXPECT_EQ(MakeStore(ZORV_ValueType_Integer, {}).RefusalOf(Integer(Int32Highest)), std::nullopt);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
