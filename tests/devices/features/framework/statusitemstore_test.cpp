/*
 * Tests the store that keeps typed status items, pages through them in creation order and tells
 * its consumers which ids an update changed. The fixture registers a recorder with the store
 * before a test creates items, so each update can be judged both by the notifications it raised
 * and by the values read back. Values go in as 64-bit integers, with floats passed as bit
 * patterns, and the helpers read them out again from the raw bytes of a record. The last test
 * updates on one thread while reading on another.
 */
#include "devices/features/framework/statusitemstore.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "support/statusitemschangedrecorder.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Testing::Integer;
using Testing::Float;

using ::testing::ElementsAre;
using Ids = std::vector<ZORV_StatusItemId>;

// Going through the unsigned 32-bit type keeps the upper half zero even for negative floats:
// -2.25f becomes 0xC0100000 and not a sign-extended number.
std::int64_t FloatBits(float number) { return static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(number)); }

// Copies the eight bytes at the value's offset with memcpy, which needs no alignment and binds no
// reference to the field.
std::int64_t IntegerOf(const ZORV_StatusItem& item) {
    std::int64_t number = 0;
    std::memcpy(&number, reinterpret_cast<const unsigned char*>(&item) + offsetof(ZORV_StatusItem, value),
                sizeof(number));
    return number;
}

// Returns the raw first byte of the value and not a bool, so a stored 7 would be seen as 7 and not
// pass for a plain true.
std::uint8_t BooleanOf(const ZORV_StatusItem& item) {
    return reinterpret_cast<const unsigned char*>(&item)[offsetof(ZORV_StatusItem, value)];
}

float FloatOf(const ZORV_StatusItem& item) {
    float number = 0;
    std::memcpy(&number, reinterpret_cast<const unsigned char*>(&item) + offsetof(ZORV_StatusItem, value),
                sizeof(number));
    return number;
}

class StatusItemStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store_.RegisterNotificationConsumer(&recorder_); }

    // Position (integer), Homed (boolean), OutputVoltage (float), a string
    // item and Enabled (boolean), in this order.
    void CreateFiveItems() {
        // The order matters: the paging test expects the records at these indexes. Velocity is
        // left out on purpose by the tests that need an unknown id, so adding it here would break
        // them.
        store_.CreateStatusItem(ZORV_StatusItemId_Position, ZORV_ValueType_Integer, Integer(0));
        store_.CreateStatusItem(ZORV_StatusItemId_Homed, ZORV_ValueType_Boolean, Integer(0));
        store_.CreateStatusItem(ZORV_StatusItemId_OutputVoltage, ZORV_ValueType_Float, Float(0.0f));
        ZORV_Value text{};
        std::strcpy(text.stringValue, "ready");
        store_.CreateStatusItem(ZORV_StatusItemId_UnrecognisedError, ZORV_ValueType_String, text);
        store_.CreateStatusItem(ZORV_StatusItemId_Enabled, ZORV_ValueType_Boolean, Integer(0));
    }

    ZORV_StatusItem Get(ZORV_StatusItemId id) {
        ZORV_StatusItem item{};
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the caller gets the zeroed record.
        EXPECT_EQ(store_.GetStatusItem(id, item), ResultCode::Success);
        return item;
    }

    StatusItemStore store_;
    Testing::StatusItemsChangedRecorder recorder_;
};

TEST_F(StatusItemStoreTest, PagesThroughItemsInCreationOrder) {
    CreateFiveItems();
    const Ids creationOrder{ZORV_StatusItemId_Position, ZORV_StatusItemId_Homed, ZORV_StatusItemId_OutputVoltage,
                            ZORV_StatusItemId_UnrecognisedError, ZORV_StatusItemId_Enabled};
    struct Case {
        std::uint16_t start;
        std::uint16_t count;
        std::uint16_t returned;
    };
    // Starting at 3 leaves two of the five items, however many are asked for. Starting at the end
    // (5) or past it (9) succeeds with no records. In the last case start plus count is 0x10003,
    // which cut to 16 bits would be 3, less than the start itself; the answer must still be the
    // one remaining item.
    const Case cases[] = {{0, 5, 5}, {1, 2, 2}, {3, 10, 2}, {5, 1, 0}, {9, 1, 0}, {0, 0, 0}, {4, 0xFFFF, 1}};
    for (const Case& c : cases) {
        std::array<ZORV_StatusItem, 8> records{};
        for (auto& record : records) {
            // A marker id in every record shows that those past the returned count are not
            // written. The array has more room than there are items, so an overrun stays visible.
            record.id = 0xEEEEEEEE;
        }
        // Starts as a marker so that a returned count of 0 proves the store wrote it.
        std::uint16_t returned = 0xAAAA;
        EXPECT_EQ(store_.GetStatusItems(c.start, c.count, records[0], returned), ResultCode::Success);
        ASSERT_EQ(returned, c.returned) << "start " << c.start << " count " << c.count;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const ZORV_StatusItemId expected = i < returned ? creationOrder[c.start + i] : 0xEEEEEEEE;
            EXPECT_EQ(ZORV_StatusItemId{records[i].id}, expected) << "record " << i << " of start " << c.start;
        }
    }
    std::uint16_t count = 0;
    EXPECT_EQ(store_.GetStatusItemCount(count), ResultCode::Success);
    EXPECT_EQ(count, 5u);
}

TEST_F(StatusItemStoreTest, AnUnknownIdIsRefusedAndLeavesTheRecordUntouched) {
    CreateFiveItems();
    ZORV_StatusItem item{};
    // Recognisable values that a refused lookup must not overwrite.
    item.id = 77;
    item.valueType = 9;
    EXPECT_EQ(store_.GetStatusItem(ZORV_StatusItemId_Velocity, item), ResultCode::InvalidArgument);
    EXPECT_EQ(ZORV_StatusItemId{item.id}, 77u);
    EXPECT_EQ(ZORV_ValueType{item.valueType}, 9u);

    const ZORV_StatusItem text = Get(ZORV_StatusItemId_UnrecognisedError);
    EXPECT_EQ(ZORV_ValueType{text.valueType}, ZORV_ValueType_String);
    EXPECT_STREQ(text.value.stringValue, "ready");
}

TEST_F(StatusItemStoreTest, OneNotificationListsTheChangedIdsInListOrder) {
    CreateFiveItems();
    // Homed is 0 already and drops out of the notification. The other two keep the order of this
    // list, Enabled before Position, although Position was created first.
    store_.UpdateMultipleStatusItemValues(
        {{ZORV_StatusItemId_Enabled, 1}, {ZORV_StatusItemId_Homed, 0}, {ZORV_StatusItemId_Position, -3}});

    ASSERT_EQ(recorder_.Count(ZORV_NotificationId_StatusItemsChanged), 1u);
    EXPECT_EQ(recorder_.Entries()[0].param2, 6u);
    EXPECT_NE(recorder_.Entries()[0].param1, 0u);
    EXPECT_THAT(recorder_.ChangedIds(), ElementsAre(Ids{ZORV_StatusItemId_Enabled, ZORV_StatusItemId_Position}));
    EXPECT_EQ(IntegerOf(Get(ZORV_StatusItemId_Position)), -3);
    EXPECT_EQ(BooleanOf(Get(ZORV_StatusItemId_Enabled)), 1u);
}

TEST_F(StatusItemStoreTest, WritingThePresentValuesRaisesNothing) {
    CreateFiveItems();
    // The two float zeros have different bit patterns but compare equal, so the comparison must be
    // of numbers and not of bits. Velocity was never created, and its entry is passed over without
    // a notification.
    store_.UpdateMultipleStatusItemValues({{ZORV_StatusItemId_Position, 0},
                                           {ZORV_StatusItemId_Homed, 0},
                                           {ZORV_StatusItemId_OutputVoltage, FloatBits(0.0f)},
                                           {ZORV_StatusItemId_OutputVoltage, FloatBits(-0.0f)},
                                           {ZORV_StatusItemId_Enabled, 0},
                                           {ZORV_StatusItemId_Velocity, 12}});
    EXPECT_TRUE(recorder_.Entries().empty());
}

TEST_F(StatusItemStoreTest, ValuesChangeByTheirType) {
    CreateFiveItems();
    struct Case {
        const char* what;
        ZORV_StatusItemId id;
        std::int64_t value;
        bool changes;
    };
    // The cases run in order against one store, so each relies on the value left by the one
    // before. Homed goes from 0 to 1 on the 7, stays there for 1 and -1, and changes again on 0.
    // NaN is unequal even to itself, so writing it twice counts as two changes. Reordering the
    // rows would alter the expected results.
    const Case cases[] = {
        {"boolean 7 stores 1", ZORV_StatusItemId_Homed, 7, true},
        {"then 1 is no change", ZORV_StatusItemId_Homed, 1, false},
        {"any non-zero is true", ZORV_StatusItemId_Homed, -1, false},
        {"0 clears it", ZORV_StatusItemId_Homed, 0, true},
        {"float from its bit pattern", ZORV_StatusItemId_OutputVoltage, FloatBits(1.5f), true},
        {"bits above the low 32 are ignored", ZORV_StatusItemId_OutputVoltage,
         FloatBits(1.5f) | std::int64_t{0x12345678} << 32, false},
        {"NaN changes", ZORV_StatusItemId_OutputVoltage, FloatBits(std::numeric_limits<float>::quiet_NaN()), true},
        {"NaN changes again", ZORV_StatusItemId_OutputVoltage, FloatBits(std::numeric_limits<float>::quiet_NaN()),
         true},
        {"a string never changes", ZORV_StatusItemId_UnrecognisedError, 42, false},
        {"integer extremes", ZORV_StatusItemId_Position, std::numeric_limits<std::int64_t>::min(), true},
    };
    for (const Case& c : cases) {
        // Forgets the earlier cases, so the count below belongs to this update alone.
        recorder_.Clear();
        store_.UpdateMultipleStatusItemValues({{c.id, c.value}});
        EXPECT_EQ(recorder_.Count(ZORV_NotificationId_StatusItemsChanged), c.changes ? 1u : 0u) << c.what;
    }
    EXPECT_EQ(BooleanOf(Get(ZORV_StatusItemId_Homed)), 0u);
    EXPECT_TRUE(std::isnan(FloatOf(Get(ZORV_StatusItemId_OutputVoltage))));
    EXPECT_EQ(IntegerOf(Get(ZORV_StatusItemId_Position)), std::numeric_limits<std::int64_t>::min());
    EXPECT_STREQ(Get(ZORV_StatusItemId_UnrecognisedError).value.stringValue, "ready");

    // The notification count cannot tell a stored 7 from a stored 1, so the byte itself is checked
    // here.
    store_.UpdateMultipleStatusItemValues({{ZORV_StatusItemId_Homed, 7}});
    EXPECT_EQ(BooleanOf(Get(ZORV_StatusItemId_Homed)), 1u);
    store_.UpdateMultipleStatusItemValues({{ZORV_StatusItemId_OutputVoltage, FloatBits(-2.25f)}});
    EXPECT_EQ(FloatOf(Get(ZORV_StatusItemId_OutputVoltage)), -2.25f);
}

TEST_F(StatusItemStoreTest, AnIdThatChangesTwiceIsListedTwice) {
    CreateFiveItems();
    // Position goes from 0 to 1 and then to 2, which makes two entries in the single notification.
    // The repeated 2 and the write to the string item add none.
    store_.UpdateMultipleStatusItemValues({{ZORV_StatusItemId_Position, 1},
                                           {ZORV_StatusItemId_UnrecognisedError, 1},
                                           {ZORV_StatusItemId_Position, 2},
                                           {ZORV_StatusItemId_Position, 2}});
    EXPECT_THAT(recorder_.ChangedIds(), ElementsAre(Ids{ZORV_StatusItemId_Position, ZORV_StatusItemId_Position}));
}

TEST_F(StatusItemStoreTest, ASecondItemWithTheSameIdTakesOverTheId) {
    store_.CreateStatusItem(ZORV_StatusItemId_Position, ZORV_ValueType_Integer, Integer(10));
    store_.CreateStatusItem(ZORV_StatusItemId_Position, ZORV_ValueType_Integer, Integer(20));

    EXPECT_EQ(IntegerOf(Get(ZORV_StatusItemId_Position)), 20);
    // The value 10 is chosen to show which record is updated. The later one goes from 20 to 10 and
    // raises a notification; the earlier one holds 10 already and would have raised none.
    store_.UpdateMultipleStatusItemValues({{ZORV_StatusItemId_Position, 10}});
    EXPECT_EQ(recorder_.Count(ZORV_NotificationId_StatusItemsChanged), 1u);

    std::uint16_t count = 0;
    EXPECT_EQ(store_.GetStatusItemCount(count), ResultCode::Success);
    EXPECT_EQ(count, 2u);
    std::array<ZORV_StatusItem, 2> records{};
    std::uint16_t returned = 0;
    EXPECT_EQ(store_.GetStatusItems(0, 2, records[0], returned), ResultCode::Success);
    ASSERT_EQ(returned, 2u);
    EXPECT_EQ(IntegerOf(records[0]), 10);  // the earlier record is no longer updated
    EXPECT_EQ(IntegerOf(records[1]), 10);
    EXPECT_EQ(ZORV_StatusItemId{records[0].id}, ZORV_StatusItemId_Position);
}

TEST_F(StatusItemStoreTest, TheCountSaturatesInsteadOfWrappingRound) {
    // Creates 65537 items with ids 0 to 0x10000. Cut to 16 bits that number would be 1, so the
    // reported count must stop at 0xFFFF.
    for (std::uint32_t i = 0; i < 0x10001; ++i) {
        store_.CreateStatusItem(i, ZORV_ValueType_Integer, Integer(i));
    }
    std::uint16_t count = 0;
    EXPECT_EQ(store_.GetStatusItemCount(count), ResultCode::Success);
    EXPECT_EQ(count, 0xFFFFu);
    std::array<ZORV_StatusItem, 3> records{};
    std::uint16_t returned = 0;
    // Items beyond the reported count can still be paged: the three records are at indexes 0xFFFE,
    // 0xFFFF and 0x10000, so the index has to be held in more than 16 bits.
    EXPECT_EQ(store_.GetStatusItems(0xFFFE, 3, records[0], returned), ResultCode::Success);
    EXPECT_EQ(returned, 3u);
    EXPECT_EQ(ZORV_StatusItemId{records[2].id}, 0x10000u);
}

TEST_F(StatusItemStoreTest, UpdatesOnOneThreadAndReadsOnAnotherSeeWholeValues) {
    store_.CreateStatusItem(ZORV_StatusItemId_Position, ZORV_ValueType_Integer, Integer(0));
    constexpr std::int64_t Last = 2000;
    std::thread updater([this] {
        for (std::int64_t value = 1; value <= Last; ++value) {
            // Both halves change together, so a torn read would show.
            store_.UpdateMultipleStatusItemValues({{ZORV_StatusItemId_Position, value * 0x100000001}});
        }
    });
    std::int64_t previous = 0;
    while (previous != Last * 0x100000001) {
        const std::int64_t seen = IntegerOf(Get(ZORV_StatusItemId_Position));
        // The multiplier is 2^32 + 1, so a whole value has the same number in both halves. A mix
        // of halves from 5 and 6, such as 5 * 2^32 + 6, leaves a remainder of 1.
        ASSERT_EQ(seen % 0x100000001, 0);
        // The updater counts upwards, so a reader may see a value again but must not see an older
        // one after a newer one.
        ASSERT_GE(seen, previous);
        previous = seen;
    }
    // The last value can be read before its update call has finished, so the notifications are
    // counted after the join.
    updater.join();
    EXPECT_EQ(recorder_.Count(ZORV_NotificationId_StatusItemsChanged), static_cast<std::size_t>(Last));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
