// The stepper, universal and WYBORN status stores: which items they create,
// which updates and notifications a record causes, and in which order.

#include "devices/features/framework/motorstatusstore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "devices/features/motion/movecompletionwalk.h"
#include "devices/features/framework/statusitemstore.h"
#include "devices/features/framework/stepperstatusstore.h"
#include "devices/features/framework/universalstatusstore.h"
#include "devices/features/framework/wybornstatusstore.h"
#include "protocol/standardqelcommand.h"
#include "support/fakecalibration.h"
#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/statusitemschangedrecorder.h"
#include "support/stubremoteprovider.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Ids = std::vector<ZORV_StatusItemId>;

// Compared with the recorder's list to pin the order of notifications: the stepper and universal
// stores announce the item change before their own, the WYBORN store announces its own first.
constexpr ZORV_NotificationId StoreItemsChanged = ZORV_NotificationId_StatusItemsChanged;
constexpr ZORV_NotificationId StoreStepperChanged = ZORV_NotificationId_StepperStatusChanged;
constexpr ZORV_NotificationId StoreUniversalChanged = ZORV_NotificationId_UniversalStatusChanged;
constexpr ZORV_NotificationId StoreWybornChanged = ZORV_NotificationId_WybornStatusChanged;

// These three builders take their arguments in the field order of the record. The typed parameters
// let the braces initialize the fields without narrowing.
ZORV_StepperStatus Stepper(std::int32_t position, std::int32_t encoderCount, std::uint32_t bits) {
    return {position, encoderCount, bits};
}

ZORV_UniversalStatus Universal(std::int32_t position, std::int16_t velocity, std::int16_t current, std::uint32_t bits) {
    return {position, velocity, current, bits};
}

ZORV_WybornStatus Wyborn(std::int32_t position, std::int32_t encoderCount, std::int16_t velocity, std::int16_t current,
                         std::uint32_t bits) {
    return {position, encoderCount, velocity, current, bits};
}

// Every id a layout drives, in the order it examines them.
Ids AllIds(const MotorStatusLayout& layout) {
    // Numeric fields come first and bits second. Change lists follow this same order, whatever
    // order the wanted ids were given in.
    Ids ids;
    for (const StatusFieldItem& field : layout.fields) {
        ids.push_back(field.id);
    }
    for (const StatusBitItem& bit : layout.bits) {
        ids.push_back(bit.id);
    }
    return ids;
}

// Holds one item store for however many status stores a test makes, and a recorder for the
// notifications of both kinds.
class MotorStatusStoreTest : public ::testing::Test {
protected:
    // Registers the recorder after the store is built, so whatever construction raises is not
    // recorded. Every call registers it with items_ again; the tests that make two stores either
    // ignore the recorder or check that it stayed empty.
    template <typename Store>
    std::unique_ptr<Store> Make(const Ids& wanted) {
        auto store = std::make_unique<Store>(items_, wanted);
        items_->RegisterNotificationConsumer(&recorder_);
        store->RegisterNotificationConsumer(&recorder_);
        return store;
    }

    // Checks the value type along with the value, so an item created with the wrong type fails
    // here even if its bytes happen to match. The id is added to the message to identify it inside
    // loops.
    std::int64_t Integer(ZORV_StatusItemId id) {
        ZORV_StatusItem item{};
        EXPECT_EQ(items_->GetStatusItem(id, item), ResultCode::Success) << id;
        EXPECT_EQ(item.valueType, ZORV_ValueType_Integer) << id;
        std::int64_t value = 0;
        std::memcpy(&value, &item.value, sizeof(value));
        return value;
    }

    bool Boolean(ZORV_StatusItemId id) {
        ZORV_StatusItem item{};
        EXPECT_EQ(items_->GetStatusItem(id, item), ResultCode::Success) << id;
        EXPECT_EQ(item.valueType, ZORV_ValueType_Boolean) << id;
        return item.value.booleanValue != 0;
    }

    // Asks for the count first and sizes the buffer to it, then returns the ids in the order the
    // item store lists them.
    Ids ItemIds() {
        std::uint16_t count = 0;
        EXPECT_EQ(items_->GetStatusItemCount(count), ResultCode::Success);
        std::vector<ZORV_StatusItem> records(count);
        std::uint16_t returned = 0;
        // With no items the vector is empty and records[0] would be undefined, so the call is
        // skipped. returned stays 0 and the result is an empty list.
        if (count > 0) {
            EXPECT_EQ(items_->GetStatusItems(0, count, records[0], returned), ResultCode::Success);
        }
        Ids ids;
        for (std::uint16_t index = 0; index < returned; ++index) {
            ids.push_back(+records[index].id);  // a copy: the packed field is unaligned
        }
        return ids;
    }

    // Gives nullopt for an index past the end, so a missing notification shows up as a failed
    // match instead of an access out of range. The index counts item notifications since the start
    // of the test; recorder_.Clear() does not reset it.
    std::optional<Ids> Changed(std::size_t index) {
        const auto changed = recorder_.ChangedIds();
        if (index >= changed.size()) {
            return std::nullopt;
        }
        return changed[index];
    }

    // Shared so that status stores can hold it too. The first test replaces it for each store
    // type.
    std::shared_ptr<StatusItemStore> items_ = std::make_shared<StatusItemStore>();
    Testing::StatusItemsChangedRecorder recorder_;
};

// Runs the same checks on each store type through its base class, with a factory function to hide
// the concrete type.
TEST_F(MotorStatusStoreTest, EachStoreCreatesItsWantedItemsInWantedOrderAsZeroOrFalse) {
    struct Case {
        const char* name;
        MotorStatusLayout layout;
        std::function<std::unique_ptr<MotorStatusStore>(std::shared_ptr<IStatusItemStore>, const Ids&)> make;
    };
    const std::vector<Case> cases = {
        {"stepper", StepperStatusStore::Layout(),
         [](auto items, const Ids& wanted) { return std::make_unique<StepperStatusStore>(items, wanted); }},
        {"universal", UniversalStatusStore::Layout(),
         [](auto items, const Ids& wanted) { return std::make_unique<UniversalStatusStore>(items, wanted); }},
        {"wyborn", WybornStatusStore::Layout(),
         [](auto items, const Ids& wanted) { return std::make_unique<WybornStatusStore>(items, wanted); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh item store for each case, because items left from the previous store type would
        // appear in ItemIds().
        items_ = std::make_shared<StatusItemStore>();
        Ids wanted = AllIds(testCase.layout);
        // Reversing the table order shows that items are created in the order they are wanted.
        // With the list unreversed, creation in table order would pass as well.
        std::reverse(wanted.begin(), wanted.end());
        const auto store = testCase.make(items_, wanted);

        EXPECT_EQ(ItemIds(), wanted);
        for (const StatusFieldItem& field : testCase.layout.fields) {
            EXPECT_EQ(Integer(field.id), 0);
            // Holds for the numeric ids of the wanted list; the Integer call before it has already
            // confirmed type and starting value.
            EXPECT_TRUE(store->IsStatusItemRequired(field.id));
        }
        for (const StatusBitItem& bit : testCase.layout.bits) {
            EXPECT_FALSE(Boolean(bit.id));
        }
    }
}

// The record sizes are the sums of their fields: 4+4+4 for stepper, 4+2+2+4 for universal and
// 4+4+2+2+4 for WYBORN. A change to a table or a record has to be matched here.
TEST_F(MotorStatusStoreTest, LayoutsHoldTheTablesOfTheirRecords) {
    EXPECT_EQ(StepperStatusStore::Layout().recordSize, 12);
    EXPECT_EQ(UniversalStatusStore::Layout().recordSize, 12);
    EXPECT_EQ(WybornStatusStore::Layout().recordSize, 16);
    EXPECT_EQ(AllIds(StepperStatusStore::Layout()).size(), 13U);
    // Three numeric fields and 32 bits make 35. WYBORN has the encoder count as a fourth field,
    // hence 36.
    EXPECT_EQ(AllIds(UniversalStatusStore::Layout()).size(), 35U);
    EXPECT_EQ(AllIds(WybornStatusStore::Layout()).size(), 36U);

    // The universal table uses all 32 bits, once each.
    std::uint32_t all = 0;
    for (const StatusBitItem& bit : UniversalStatusStore::BitItems()) {
        // Tested before the mask is merged, so an overlap is reported at the entry that repeats a
        // bit. The final comparison then finds bits that no entry covers.
        EXPECT_EQ(all & bit.mask, 0U) << bit.id;
        all |= bit.mask;
    }
    EXPECT_EQ(all, 0xFFFFFFFFU);
}

// The stepper table has no motor current, so that id is skipped, and the second Position adds no
// second item. The rest keep their wanted order.
TEST_F(MotorStatusStoreTest, IdsOutsideTheTableAndRepeatsCreateNothing) {
    const auto store = Make<StepperStatusStore>({ZORV_StatusItemId_MotorCurrent, ZORV_StatusItemId_Position,
                                                 ZORV_StatusItemId_Position, ZORV_StatusItemId_Homed});

    EXPECT_EQ(ItemIds(), (Ids{ZORV_StatusItemId_Position, ZORV_StatusItemId_Homed}));
    EXPECT_FALSE(store->IsStatusItemRequired(ZORV_StatusItemId_MotorCurrent));
    // Starts as String, a type neither expected result uses, so Boolean at the end proves that the
    // successful call wrote it.
    ZORV_ValueType type = ZORV_ValueType_String;
    EXPECT_FALSE(store->GetStatusItemValueType(ZORV_StatusItemId_MotorCurrent, type));
    EXPECT_TRUE(store->GetStatusItemValueType(ZORV_StatusItemId_Homed, type));
    EXPECT_EQ(type, ZORV_ValueType_Boolean);
}

// The universal store creates Position and Homed; the WYBORN store finds Position already there
// and adds EncoderCounter alone at the end.
TEST_F(MotorStatusStoreTest, StoresSharingAnItemStoreShareTheirCommonItems) {
    const auto universal = Make<UniversalStatusStore>({ZORV_StatusItemId_Position, ZORV_StatusItemId_Homed});
    const auto wyborn = Make<WybornStatusStore>({ZORV_StatusItemId_Position, ZORV_StatusItemId_EncoderCounter});

    EXPECT_EQ(ItemIds(), (Ids{ZORV_StatusItemId_Position, ZORV_StatusItemId_Homed, ZORV_StatusItemId_EncoderCounter}));
    EXPECT_EQ(wyborn->SetWybornStatus(Wyborn(77, 0, 0, 0, 0)), ResultCode::Success);
    // The value comes from the WYBORN record although the universal store created the item, so the
    // two refer to one item and not to copies.
    EXPECT_EQ(Integer(ZORV_StatusItemId_Position), 77);
}

// A first status is reported even though most of it equals the starting values. Only Enabled
// differs from the zero or false its item was created with, so the change list holds that one id.
TEST_F(MotorStatusStoreTest, FirstStepperStatusOffersEveryWantedItemAndNotifies50Then44) {
    const auto store = Make<StepperStatusStore>(AllIds(StepperStatusStore::Layout()));

    EXPECT_EQ(store->SetStepperStatus(Stepper(0, 0, ZORV_StepperStatusBit_Enabled)), ResultCode::Success);

    EXPECT_THAT(recorder_.Ids(), ElementsAre(StoreItemsChanged, StoreStepperChanged));
    EXPECT_THAT(Changed(0), ::testing::Optional(ElementsAre(ZORV_StatusItemId_Enabled)));
    EXPECT_TRUE(Boolean(ZORV_StatusItemId_Enabled));
}

TEST_F(MotorStatusStoreTest, StepperChangesAreListedInTableOrder) {
    const auto store = Make<StepperStatusStore>(AllIds(StepperStatusStore::Layout()));
    // Sets a baseline, so that the next record counts as a change and not as the first status.
    // Clear then drops its notifications.
    EXPECT_EQ(store->SetStepperStatus(Stepper(1, 1, 0)), ResultCode::Success);
    recorder_.Clear();

    // Changes both numbers and four bits at once. 0x00000400 is Homed and 0x00200000 is
    // DigitalInput2, the last entry in the expected list.
    EXPECT_EQ(store->SetStepperStatus(Stepper(-5, 9, 0x00200000 | 0x00000400 | 0x00000002 | 0x00000001)),
              ResultCode::Success);

    EXPECT_THAT(recorder_.Ids(), ElementsAre(StoreItemsChanged, StoreStepperChanged));
    // Index 1, because the change list of the baseline record is still held at index 0 after
    // Clear.
    EXPECT_THAT(Changed(1), ::testing::Optional(ElementsAre(
                                ZORV_StatusItemId_EncoderCounter, ZORV_StatusItemId_Position,
                                ZORV_StatusItemId_CounterclockwiseHardLimit, ZORV_StatusItemId_ClockwiseHardLimit,
                                ZORV_StatusItemId_Homed, ZORV_StatusItemId_DigitalInput2)));
    EXPECT_EQ(Integer(ZORV_StatusItemId_Position), -5);
    EXPECT_EQ(Integer(ZORV_StatusItemId_EncoderCounter), 9);
    EXPECT_TRUE(Boolean(ZORV_StatusItemId_Homed));
    EXPECT_FALSE(Boolean(ZORV_StatusItemId_Homing));
}

// Separates two comparisons: the whole record decides whether the store notifies, and the item
// values decide whether an item notification goes with it.
TEST_F(MotorStatusStoreTest, AnEqualRecordChangesNothingAndABitWithoutItemNotifiesOnlyTheStore) {
    const auto store = Make<StepperStatusStore>(AllIds(StepperStatusStore::Layout()));
    EXPECT_EQ(store->SetStepperStatus(Stepper(10, 20, 0x80000400)), ResultCode::Success);
    recorder_.Clear();

    EXPECT_EQ(store->SetStepperStatus(Stepper(10, 20, 0x80000400)), ResultCode::Success);
    EXPECT_TRUE(recorder_.Ids().empty());

    // 0x80000404 differs from 0x80000400 in bit 0x00000004, which has no entry in the stepper
    // table. The record is new but no item moves.
    EXPECT_EQ(store->SetStepperStatus(Stepper(10, 20, 0x80000404)), ResultCode::Success);
    EXPECT_THAT(recorder_.Ids(), ElementsAre(StoreStepperChanged));
}

// Position and encoder count change too, but with Homed as the one wanted id they are neither
// created nor listed.
TEST_F(MotorStatusStoreTest, UnwantedItemsAreNeverUpdated) {
    const auto store = Make<StepperStatusStore>({ZORV_StatusItemId_Homed});

    EXPECT_EQ(store->SetStepperStatus(Stepper(10, 20, 0x00000400)), ResultCode::Success);

    EXPECT_THAT(Changed(0), ::testing::Optional(ElementsAre(ZORV_StatusItemId_Homed)));
    EXPECT_EQ(ItemIds(), Ids{ZORV_StatusItemId_Homed});
}

// The velocity 0xFFFE must arrive as -2 and not as 65534, which is what widening without the sign
// would give. Position -70000 does not fit into 16 bits, so it also shows that this field keeps
// its full width.
TEST_F(MotorStatusStoreTest, UniversalSixteenBitFieldsAreWidenedWithTheirSign) {
    const auto store = Make<UniversalStatusStore>(AllIds(UniversalStatusStore::Layout()));

    EXPECT_EQ(store->SetUniversalStatus(Universal(-70000, static_cast<std::int16_t>(0xFFFE), -300, 0)),
              ResultCode::Success);

    EXPECT_EQ(Integer(ZORV_StatusItemId_Velocity), -2);
    EXPECT_EQ(Integer(ZORV_StatusItemId_MotorCurrent), -300);
    EXPECT_EQ(Integer(ZORV_StatusItemId_Position), -70000);
    // The list follows the table, with the motor current first, and not the record, where the
    // position comes first.
    EXPECT_THAT(Changed(0), ::testing::Optional(ElementsAre(ZORV_StatusItemId_MotorCurrent, ZORV_StatusItemId_Position,
                                                            ZORV_StatusItemId_Velocity)));
}

// The two records differ in 0x00001000 alone. The top bit is set in both, so it must not appear in
// the change list.
TEST_F(MotorStatusStoreTest, UniversalTrackingBitAloneNotifies50With55Then47) {
    const auto store = Make<UniversalStatusStore>(AllIds(UniversalStatusStore::Layout()));
    EXPECT_EQ(store->SetUniversalStatus(Universal(1, 2, 3, 0x80000000)), ResultCode::Success);
    recorder_.Clear();

    EXPECT_EQ(store->SetUniversalStatus(Universal(1, 2, 3, 0x80001000)), ResultCode::Success);

    EXPECT_THAT(recorder_.Ids(), ElementsAre(StoreItemsChanged, StoreUniversalChanged));
    EXPECT_THAT(Changed(1), ::testing::Optional(ElementsAre(ZORV_StatusItemId_Tracking)));
}

// Pins the order particular to this store. The re-entry test further down depends on it, since a
// callback can run there before the items have been written.
TEST_F(MotorStatusStoreTest, WybornNotifies75BeforeTheItemUpdate) {
    const auto store = Make<WybornStatusStore>(AllIds(WybornStatusStore::Layout()));
    EXPECT_EQ(store->SetWybornStatus(Wyborn(1, 2, 3, 4, 0)), ResultCode::Success);
    EXPECT_THAT(recorder_.Ids(), ElementsAre(StoreWybornChanged, StoreItemsChanged));
    EXPECT_THAT(Changed(0),
                ::testing::Optional(ElementsAre(ZORV_StatusItemId_EncoderCounter, ZORV_StatusItemId_MotorCurrent,
                                                ZORV_StatusItemId_Position, ZORV_StatusItemId_Velocity)));
    recorder_.Clear();

    EXPECT_EQ(store->SetWybornStatus(Wyborn(1, 2, -9, 4, 0)), ResultCode::Success);

    EXPECT_THAT(recorder_.Ids(), ElementsAre(StoreWybornChanged, StoreItemsChanged));
    // The velocity went from 3 to -9 and the other three numbers stayed, so a single id is listed;
    // index 1 again skips the entry from before Clear.
    EXPECT_THAT(Changed(1), ::testing::Optional(ElementsAre(ZORV_StatusItemId_Velocity)));
    EXPECT_EQ(Integer(ZORV_StatusItemId_Velocity), -9);

    recorder_.Clear();
    // An equal record must stop before either notification, as it does for the stepper store.
    EXPECT_EQ(store->SetWybornStatus(Wyborn(1, 2, -9, 4, 0)), ResultCode::Success);
    EXPECT_TRUE(recorder_.Ids().empty());
}

// The stores are made with no wanted items, which shows that a record is kept and handed out
// without depending on items.
TEST_F(MotorStatusStoreTest, RecordsAreCopiedOutByteForByte) {
    const auto stepper = Make<StepperStatusStore>({});
    const auto wyborn = Make<WybornStatusStore>({});
    ZORV_StepperStatus stepperOut{};
    ZORV_WybornStatus wybornOut{};

    EXPECT_EQ(stepper->GetStepperStatus(&stepperOut), ResultCode::DataNotLoaded);
    // The null pointer is reported although no status has arrived yet, so the argument is checked
    // ahead of the loaded state.
    EXPECT_EQ(stepper->GetStepperStatus(nullptr), ResultCode::InvalidArgument);
    EXPECT_EQ(wyborn->GetWybornStatus(&wybornOut), ResultCode::DataNotLoaded);

    // The values set the sign and the highest bits, so a wrong field offset or a lost sign would
    // show in what comes back.
    EXPECT_EQ(stepper->SetStepperStatus(Stepper(-1, 2, 0x80000001)), ResultCode::Success);
    EXPECT_EQ(wyborn->SetWybornStatus(Wyborn(-1, 2, -3, 4, 0x40000000)), ResultCode::Success);

    EXPECT_EQ(stepper->GetStepperStatus(&stepperOut), ResultCode::Success);
    EXPECT_EQ(stepperOut.position, -1);
    EXPECT_EQ(stepperOut.encoderCount, 2);
    EXPECT_EQ(stepperOut.statusBits, 0x80000001U);
    EXPECT_EQ(wyborn->GetWybornStatus(&wybornOut), ResultCode::Success);
    EXPECT_EQ(wybornOut.velocity, -3);
    EXPECT_EQ(wybornOut.motorCurrent, 4);
    EXPECT_EQ(wybornOut.statusBits, 0x40000000U);
}

// The size must match exactly, since a raw record carries nothing else that tells its type.
TEST_F(MotorStatusStoreTest, SetStatusTakesOnlyARecordOfTheExpectedSize) {
    const auto stepper = Make<StepperStatusStore>({ZORV_StatusItemId_Position});
    const auto wyborn = Make<WybornStatusStore>({ZORV_StatusItemId_Position});
    EXPECT_EQ(stepper->GetExpectedStatusSize(), 12);
    EXPECT_EQ(wyborn->GetExpectedStatusSize(), 16);
    // The first four bytes are 42 with the low byte first and the rest are zero. The buffer is
    // long enough for the 16-byte reads, so one record serves both stores.
    const Testing::Bytes record = Testing::Hex("2A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

    EXPECT_EQ(stepper->SetStatus(record.data(), 11), ResultCode::Fail);
    // A longer record is refused as well as a shorter one: 16 bytes would cover the 12 that the
    // stepper store needs but belong to another record type.
    EXPECT_EQ(stepper->SetStatus(record.data(), 16), ResultCode::Fail);
    EXPECT_EQ(wyborn->SetStatus(record.data(), 12), ResultCode::Fail);
    EXPECT_EQ(stepper->SetStatus(nullptr, 12), ResultCode::InvalidArgument);
    // Covers the four refused calls together: none of them may have reached the notification step.
    EXPECT_TRUE(recorder_.Ids().empty());

    EXPECT_EQ(stepper->SetStatus(record.data(), 12), ResultCode::Success);
    EXPECT_EQ(wyborn->SetStatus(record.data(), 16), ResultCode::Success);
    ZORV_StepperStatus out{};
    EXPECT_EQ(stepper->GetStepperStatus(&out), ResultCode::Success);
    EXPECT_EQ(out.position, 42);
    EXPECT_EQ(Integer(ZORV_StatusItemId_Position), 42);
}

// Without an item store the record side works on alone, while the item side answers InternalError
// and reports no id as required, even one from the wanted list.
TEST_F(MotorStatusStoreTest, WithoutAnItemStoreRecordsAreKeptAndNotifiedAndItemQueriesGive10) {
    StepperStatusStore store(nullptr, AllIds(StepperStatusStore::Layout()));
    store.RegisterNotificationConsumer(&recorder_);

    EXPECT_EQ(store.SetStepperStatus(Stepper(1, 2, 3)), ResultCode::Success);

    EXPECT_THAT(recorder_.Ids(), ElementsAre(StoreStepperChanged));
    EXPECT_FALSE(store.IsStatusItemRequired(ZORV_StatusItemId_Position));
    std::uint16_t count = 0;
    std::uint16_t returned = 0;
    ZORV_StatusItem first{};
    EXPECT_EQ(store.GetStatusItemCount(count), ResultCode::InternalError);
    EXPECT_EQ(store.GetStatusItems(0, 1, first, returned), ResultCode::InternalError);
}

TEST_F(MotorStatusStoreTest, ItemQueriesCoverEveryItemOfTheDevice) {
    // Created directly in the item store and not in the store's wanted list, so it stands for an
    // item that belongs to another part of the device.
    items_->CreateStatusItem(ZORV_StatusItemId_Zeroed, ZORV_ValueType_Boolean, ZORV_Value{});
    const auto store = Make<UniversalStatusStore>({ZORV_StatusItemId_Position});

    std::uint16_t count = 0;
    EXPECT_EQ(store->GetStatusItemCount(count), ResultCode::Success);
    // One item from outside and one from the status store. The query is passed through to the
    // shared item store and not limited to the store's own ids.
    EXPECT_EQ(count, 2);
    ZORV_StatusItem records[2]{};
    std::uint16_t returned = 0;
    // The element passed by reference is the head of an array, so the array needs room for the
    // number of records asked for.
    EXPECT_EQ(store->GetStatusItems(0, 2, records[0], returned), ResultCode::Success);
    EXPECT_EQ(returned, 2);
    EXPECT_EQ(+records[0].id, ZORV_StatusItemId_Zeroed);
    EXPECT_EQ(+records[1].id, ZORV_StatusItemId_Position);
}

// Sets a newer record from inside the store's own notification, once, as an
// application callback could through a simulated controller that answers on
// the calling thread.
class ReenteringConsumer : public Testing::NotificationRecorder {
public:
    ReenteringConsumer(WybornStatusStore& store, ZORV_WybornStatus newer) : store_(store), newer_(newer) {}

    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override {
        // Records the outer notification before re-entering, which keeps the recorded order the
        // same as the order of arrival.
        NotificationRecorder::ConsumeNotification(id, param1, param2);
        if (id == ZORV_NotificationId_WybornStatusChanged && !done_) {
            // Set before the nested call, because that call raises the same notification and comes
            // back here while the outer one is still running.
            done_ = true;
            EXPECT_EQ(store_.SetWybornStatus(newer_), ResultCode::Success);
        }
    }

private:
    // A reference, so the store has to outlive this consumer's use of it.
    WybornStatusStore& store_;
    const ZORV_WybornStatus newer_;
    bool done_ = false;
};

// Checks that an outer update resumed after the nested one does not write its older values back
// over the newer ones.
TEST_F(MotorStatusStoreTest, ARecordArrivingInsideTheNotificationLeavesTheItemsAtTheNewestValues) {
    WybornStatusStore store(items_, AllIds(WybornStatusStore::Layout()));
    // Sent before the consumer is registered, so it does not use up the consumer's single
    // re-entry.
    EXPECT_EQ(store.SetWybornStatus(Wyborn(0, 0, 0, 0, 0)), ResultCode::Success);
    // The outer record changes the velocity and the position; the inner one
    // keeps that velocity and moves the position on.
    ReenteringConsumer consumer(store, Wyborn(200, 0, 5, 0, 0));
    store.RegisterNotificationConsumer(&consumer);

    // The store notifies before it writes items, so the record with position 200 is stored while
    // this one is still in progress. Writing 100 afterwards would leave the item behind the
    // record.
    EXPECT_EQ(store.SetWybornStatus(Wyborn(100, 0, 5, 0, 0)), ResultCode::Success);

    EXPECT_EQ(Integer(ZORV_StatusItemId_Position), 200);
    // The inner record has the same velocity as the outer one and so sees no change in it. The
    // outer update still has to write the 5, and dropping it altogether would leave 0 here.
    EXPECT_EQ(Integer(ZORV_StatusItemId_Velocity), 5);
    ZORV_WybornStatus latest{};
    EXPECT_EQ(store.GetWybornStatus(&latest), ResultCode::Success);
    EXPECT_EQ(latest.position, 200);
    // The consumer is destroyed before the store, as it was declared later, so it is taken off the
    // store's list first.
    store.UnregisterNotificationConsumer(&consumer);
}

// Sends completion messages through MoveCompletionWalk instead of a status feature, to show that
// the same stores are filled and calibrated on that path too.
TEST_F(MotorStatusStoreTest, CompletionBlocksReachTheStoreWithTheCalibratedPosition) {
    const auto stepper = Make<StepperStatusStore>({ZORV_StatusItemId_Position});
    // Wants just the encoder count, so the Position item checked below is driven by the stepper
    // store alone.
    const auto wyborn = Make<WybornStatusStore>({ZORV_StatusItemId_EncoderCounter});
    Testing::FakeCalibration calibration(1000);
    Testing::StubRemoteProvider remote{std::byte{0x50}, std::byte{0x01}};
    Protocol::Qel::StandardQelCommand command;
    command.InitializeComms(&remote, &remote, nullptr);
    Testing::LogCapture log;

    // A completion message with one block for channel 1 at position 1500.
    const MoveCompletionWalk stepperWalk("HCMSG_MOT_MOVE_COMPLETED", stepper.get(), &calibration);
    // The length 0E 00 is 14: channel 01 00, position DC 05 00 00 or 1500, encoder count 7 and the
    // status bits. The calibration of 1000 turns the position into 500.
    EXPECT_TRUE(stepperWalk.Process(Testing::Hex("64 04 0E 00 81 50 01 00 DC 05 00 00 07 00 00 00 00 00 00 80"),
                                    &command, log));
    // This block is four bytes longer, 12 00 or 18, as velocity and motor current sit between the
    // encoder count and the status bits.
    const MoveCompletionWalk wybornWalk("HCMSG_MOT_MOVE_COMPLETED", wyborn.get(), &calibration);
    EXPECT_TRUE(wybornWalk.Process(
        Testing::Hex("64 04 12 00 81 50 01 00 DC 05 00 00 07 00 00 00 00 00 00 00 00 00 00 80"), &command, log));

    ZORV_StepperStatus stepperOut{};
    EXPECT_EQ(stepper->GetStepperStatus(&stepperOut), ResultCode::Success);
    EXPECT_EQ(stepperOut.position, 500);
    // The encoder count stays at the raw 7, so the calibration applies to the position alone.
    EXPECT_EQ(stepperOut.encoderCount, 7);
    EXPECT_EQ(Integer(ZORV_StatusItemId_Position), 500);
    ZORV_WybornStatus wybornOut{};
    EXPECT_EQ(wyborn->GetWybornStatus(&wybornOut), ResultCode::Success);
    EXPECT_EQ(wybornOut.position, 500);
    EXPECT_EQ(wybornOut.encoderCount, 7);
    // Both messages fit the expected block size of their store, so the walk has nothing to report.
    EXPECT_TRUE(log.Entries().empty());
}

// 0x0F and 0x0E differ in bit 0x01, so the mask 0x10 hides the difference and 0x01 reveals it. A
// mask of 0 makes any two values equal, and the last line covers the highest bit.
TEST(MotorStatusStoreBitsTest, BitFieldsDifferOnlyUnderTheMask) {
    EXPECT_FALSE(MotorStatusStore::BitFieldsDiffer(0x0F, 0xF0, 0x00));
    EXPECT_FALSE(MotorStatusStore::BitFieldsDiffer(0x0F, 0x0E, 0x10));
    EXPECT_TRUE(MotorStatusStore::BitFieldsDiffer(0x0F, 0x0E, 0x01));
    EXPECT_TRUE(MotorStatusStore::BitFieldsDiffer(0x80000000, 0, 0x80000000));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
