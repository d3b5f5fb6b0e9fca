// The response and rich response features: the records they keep, the
// notifications they raise and the error status items they move.

#include "devices/features/framework/responserecorddevicefeature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devices/features/framework/responsedevicefeature.h"
#include "devices/features/framework/richresponsedevicefeature.h"
#include "devices/features/framework/statusitemstore.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/scriptedmodulebed.h"
#include "support/statusitemschangedrecorder.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using ::testing::ElementsAre;

constexpr auto RecordPatience = 60s;
constexpr ZORV_NotificationId ResponseChanged = ZORV_NotificationId_ResponseChanged;
constexpr ZORV_NotificationId RichResponseChanged = ZORV_NotificationId_RichResponseChanged;
constexpr ZORV_NotificationId RecordItemsChanged = ZORV_NotificationId_StatusItemsChanged;

// Maps a response code to the boolean item it sets. A code without an entry, such as 0x1234, goes
// to the integer item for unrecognised errors instead. The higher code is written first, so the
// item order checked below does not simply repeat this listing.
const ResponseErrorMap Errors = {{0x0020, ZORV_StatusItemId_Overcurrent}, {0x0010, ZORV_StatusItemId_Error}};

// A rich response from the controller at 0x50, with a marker in its data.
Bytes Rich(std::uint16_t channel, std::uint16_t code, std::uint8_t marker = 0, std::size_t size = 74) {
    // The default size is 6 header bytes, 2 for the channel, 2 for the code and 64 of data, 74 in
    // all.
    Bytes packet = Testing::Hex("81 00 44 00 81 50");
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, channel);
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, code);
    // Only bytes added beyond the first 10 take the marker; a size below 10 would cut into the
    // code or channel.
    packet.resize(size, std::byte{marker});
    // The length field follows the chosen size, 74 - 6 = 68 or 0x44 by default and 67 for a
    // 73-byte packet. A packet of the wrong size therefore still agrees with its own header and is
    // turned down for its size alone.
    Utilities::ByteUtilities::WriteLittleEndianUInt16(2, packet, static_cast<std::uint16_t>(size - 6));
    return packet;
}

class ResponseFeaturesTest : public ::testing::Test {
protected:
    ResponseFeaturesTest() {
        // One recorder listens to the store and both features, so the order of notifications
        // across all three can be checked.
        items_->RegisterNotificationConsumer(&recorder_);
        response_->RegisterNotificationConsumer(&recorder_);
        rich_->RegisterNotificationConsumer(&recorder_);
    }
    ~ResponseFeaturesTest() override {
        response_->UnregisterNotificationConsumer(&recorder_);
        rich_->UnregisterNotificationConsumer(&recorder_);
    }

    ZORV_StatusItem Item(ZORV_StatusItemId id) {
        ZORV_StatusItem item{};
        EXPECT_EQ(items_->GetStatusItem(id, item), ResultCode::Success) << id;
        return item;
    }
    bool Boolean(ZORV_StatusItemId id) { return Item(id).value.booleanValue != 0; }
    // Copies the first eight bytes of the value, so it is meaningful only for an item whose type
    // is integer.
    std::int64_t Integer(ZORV_StatusItemId id) {
        const ZORV_StatusItem item = Item(id);
        std::int64_t value = 0;
        std::memcpy(&value, &item.value, sizeof(value));
        return value;
    }

    // Pushes the packet and waits until the features have seen it: a
    // response flag pushed behind it proves the earlier ones processed.
    void PushAndSettle(const Bytes& packet) {
        // The count is taken before either push, so a fast notification cannot be missed.
        const std::size_t before = recorder_.Count(ResponseChanged);
        bed_.controller.Push(packet);
        // An equal response raises no notification, so the code byte goes up by one on each call
        // to keep the flag different from the one before. Each call therefore adds one
        // ResponseChanged of its own, which tests that check the order must leave out.
        bed_.controller.Push(Bytes{std::byte{0x80}, std::byte{0x00}, std::byte{0x0F}, std::byte{++flag_},
                                   std::byte{0x01}, std::byte{0x50}});
        ASSERT_TRUE(recorder_.WaitFor(ResponseChanged, RecordPatience, before + 1));
    }

    std::uint8_t flag_ = 0;
    std::shared_ptr<StatusItemStore> items_ = std::make_shared<StatusItemStore>();
    Testing::StatusItemsChangedRecorder recorder_;
    // Members are built in declaration order, and the two features below need both the store and
    // this bed's module, so they must stay after them.
    Testing::ScriptedModuleBed bed_;
    std::shared_ptr<ResponseDeviceFeature> response_ = bed_.module.Add(std::make_shared<ResponseDeviceFeature>(
        FirmwareVersion(), items_, Errors, std::make_shared<Protocol::Qel::StandardQelCommand>()));
    std::shared_ptr<RichResponseDeviceFeature> rich_ = bed_.module.Add(std::make_shared<RichResponseDeviceFeature>(
        FirmwareVersion(), items_, Errors, std::make_shared<Protocol::Qel::StandardQelCommand>()));
};

TEST_F(ResponseFeaturesTest, BothFeaturesShareOneSetOfItemsInCodeOrder) {
    std::uint16_t count = 0;
    ASSERT_EQ(rich_->GetStatusItemCount(count), ResultCode::Success);
    // Both features were given the same map and store, yet there are two mapped items and one for
    // unrecognised codes, not six. The assertion also guards the three-element array below. All of
    // this holds before the bed is initialised.
    ASSERT_EQ(count, 3);
    ZORV_StatusItem records[3]{};
    std::uint16_t returned = 0;
    EXPECT_EQ(response_->GetStatusItems(0, 3, records[0], returned), ResultCode::Success);
    ASSERT_EQ(returned, 3);
    // The unary plus compares a promoted copy, so no reference is bound to the struct member
    // itself.
    EXPECT_EQ(+records[0].id, ZORV_StatusItemId_Error);
    EXPECT_EQ(records[0].valueType, ZORV_ValueType_Boolean);
    EXPECT_EQ(+records[1].id, ZORV_StatusItemId_Overcurrent);
    EXPECT_EQ(+records[2].id, ZORV_StatusItemId_UnrecognisedError);
    EXPECT_EQ(records[2].valueType, ZORV_ValueType_Integer);
    EXPECT_EQ(Integer(ZORV_StatusItemId_UnrecognisedError), 0);
}

TEST_F(ResponseFeaturesTest, AResponseIsKeptAndNotifiedOncePerChangeAndMovesNoItem) {
    ZORV_Response response{};
    // Two different errors tell the caller what is missing: first the binding to a module, then a
    // first response.
    EXPECT_EQ(response_->GetResponse(response), ResultCode::NotInitialized);
    bed_.Initialize();
    EXPECT_EQ(response_->GetResponse(response), ResultCode::DataNotLoaded);

    bed_.controller.Push("80 00 01 25 01 50");
    // This repeat of the kept response is silent, so three packets give two notifications.
    bed_.controller.Push("80 00 01 25 01 50");
    bed_.controller.Push("80 00 01 10 01 50");
    ASSERT_TRUE(recorder_.WaitFor(ResponseChanged, RecordPatience, 2));

    EXPECT_THAT(recorder_.Ids(), ElementsAre(ResponseChanged, ResponseChanged));
    EXPECT_EQ(response_->GetResponse(response), ResultCode::Success);
    EXPECT_EQ(response.channelIdent, 1);
    EXPECT_EQ(response.code, 0x10);
    // Code 0x10 is mapped, but short responses leave the items alone.
    EXPECT_FALSE(Boolean(ZORV_StatusItemId_Error));
}

TEST_F(ResponseFeaturesTest, RichResponsesSetAndResetTheErrorItems) {
    bed_.Initialize();

    PushAndSettle(Rich(1, 0x0010));
    EXPECT_TRUE(Boolean(ZORV_StatusItemId_Error));
    EXPECT_FALSE(Boolean(ZORV_StatusItemId_Overcurrent));

    // Errors add up: a second code sets its own item and leaves the earlier one set.
    PushAndSettle(Rich(1, 0x0020));
    EXPECT_TRUE(Boolean(ZORV_StatusItemId_Error));
    EXPECT_TRUE(Boolean(ZORV_StatusItemId_Overcurrent));

    // An unmapped code is stored as the number itself, and the mapped items keep their state.
    PushAndSettle(Rich(1, 0x1234));
    EXPECT_EQ(Integer(ZORV_StatusItemId_UnrecognisedError), 0x1234);
    EXPECT_TRUE(Boolean(ZORV_StatusItemId_Error));

    // This code sets nothing and resets all three items, the integer one back to 0.
    PushAndSettle(Rich(1, 0x8000));
    EXPECT_FALSE(Boolean(ZORV_StatusItemId_Error));
    EXPECT_FALSE(Boolean(ZORV_StatusItemId_Overcurrent));
    EXPECT_EQ(Integer(ZORV_StatusItemId_UnrecognisedError), 0);

    EXPECT_EQ(recorder_.Count(RichResponseChanged), 4U);
    const auto changed = recorder_.ChangedIds();
    // Each update lists just the items whose value changed. The reset moves three items but still
    // raises one notification that names them all.
    ASSERT_EQ(changed.size(), 4U);
    EXPECT_THAT(changed[0], ::testing::Optional(ElementsAre(ZORV_StatusItemId_Error)));
    EXPECT_THAT(changed[1], ::testing::Optional(ElementsAre(ZORV_StatusItemId_Overcurrent)));
    EXPECT_THAT(changed[2], ::testing::Optional(ElementsAre(ZORV_StatusItemId_UnrecognisedError)));
    EXPECT_THAT(changed[3], ::testing::Optional(ElementsAre(ZORV_StatusItemId_Error, ZORV_StatusItemId_Overcurrent,
                                                            ZORV_StatusItemId_UnrecognisedError)));

    // The rich notification comes before the item update it causes.
    std::vector<ZORV_NotificationId> richAndItems;
    for (const ZORV_NotificationId id : recorder_.Ids()) {
        // Drops the notifications caused by the flags that PushAndSettle sends behind each packet.
        if (id != ResponseChanged) {
            richAndItems.push_back(id);
        }
    }
    EXPECT_THAT(richAndItems, ElementsAre(RichResponseChanged, RecordItemsChanged, RichResponseChanged,
                                          RecordItemsChanged, RichResponseChanged, RecordItemsChanged,
                                          RichResponseChanged, RecordItemsChanged));
}

TEST_F(ResponseFeaturesTest, AnEqualRichResponseChangesNothingAndAnyOtherByteCounts) {
    bed_.Initialize();
    PushAndSettle(Rich(1, 0x0010, 0xAA));
    PushAndSettle(Rich(1, 0x0010, 0xAA));
    EXPECT_EQ(recorder_.Count(RichResponseChanged), 1U);
    EXPECT_EQ(recorder_.Count(RecordItemsChanged), 1U);

    // One different data byte makes a new record and a second rich notification. Error was already
    // set by the same code, so the store has nothing to report and its count stays at 1.
    PushAndSettle(Rich(1, 0x0010, 0xAB));
    EXPECT_EQ(recorder_.Count(RichResponseChanged), 2U);
    EXPECT_EQ(recorder_.Count(RecordItemsChanged), 1U);
    ZORV_RichResponse rich{};
    EXPECT_EQ(rich_->GetRichResponse(rich), ResultCode::Success);
    EXPECT_EQ(rich.channelIdent, 1);
    EXPECT_EQ(rich.code, 0x0010);
    EXPECT_EQ(rich.data[0], 0xAB);
    // The last of the 64 data bytes shows that the record was copied to its end.
    EXPECT_EQ(rich.data[63], 0xAB);
}

TEST_F(ResponseFeaturesTest, WrongSizesAreLoggedAndOtherChannelsIgnored) {
    bed_.Initialize();
    PushAndSettle(Rich(1, 0x0010, 0x01));

    // The sizes lie one byte either side of 74, so the check must be for the exact size, not a
    // minimum.
    bed_.controller.Push(Rich(1, 0x0020, 0, 73));
    bed_.controller.Push(Rich(1, 0x0020, 0, 75));
    bed_.controller.Push(Testing::Hex("80 00 06 00 81 50 01 02 03 04 05 06"));
    // This packet has the right size but another channel, so it is dropped without a log line. Its
    // flag also proves that the three packets before it have been handled.
    PushAndSettle(Rich(2, 0x0020));

    const auto line = [](const char* name, int size, int expected) {
        return std::string("Received ") + name + " packet with unexpected size (" + std::to_string(size) +
               " bytes, expected " + std::to_string(expected) + "). The packet was ignored.";
    };
    EXPECT_TRUE(bed_.log->Contains(line("HCMSG_HW_RICHRESPONSE", 73, 74)));
    EXPECT_TRUE(bed_.log->Contains(line("HCMSG_HW_RICHRESPONSE", 75, 74)));
    EXPECT_TRUE(bed_.log->Contains(line("HCMSG_HW_RESPONSE", 12, 6)));
    EXPECT_EQ(bed_.log->CountContaining("unexpected size"), 3U);

    ZORV_RichResponse rich{};
    EXPECT_EQ(rich_->GetRichResponse(rich), ResultCode::Success);
    EXPECT_EQ(rich.code, 0x0010);
    // The three rich packets sent after the first carry 0x0020, so this item would be set if even
    // one had been accepted.
    EXPECT_FALSE(Boolean(ZORV_StatusItemId_Overcurrent));
    EXPECT_EQ(recorder_.Count(RichResponseChanged), 1U);
}

TEST(ResponseFeaturesWithoutStoreTest, RecordsAreKeptAndNotifiedButItemQueriesGive10) {
    Testing::ScriptedModuleBed bed;
    Testing::NotificationRecorder recorder;
    auto response = bed.module.Add(std::make_shared<ResponseDeviceFeature>(
        FirmwareVersion(), nullptr, Errors, std::make_shared<Protocol::Qel::StandardQelCommand>()));
    auto rich = bed.module.Add(std::make_shared<RichResponseDeviceFeature>(
        FirmwareVersion(), nullptr, Errors, std::make_shared<Protocol::Qel::StandardQelCommand>()));
    response->RegisterNotificationConsumer(&recorder);
    rich->RegisterNotificationConsumer(&recorder);
    bed.Initialize();

    bed.controller.Push(Rich(1, 0x0010));
    // The short response goes last, so waiting for its notification shows that the rich one has
    // been handled as well.
    bed.controller.Push("80 00 01 25 01 50");
    ASSERT_TRUE(recorder.WaitFor(ResponseChanged, RecordPatience));

    // With no store there is no item update between the two, even though code 0x0010 is mapped.
    EXPECT_THAT(recorder.Ids(), ElementsAre(RichResponseChanged, ResponseChanged));
    ZORV_RichResponse record{};
    EXPECT_EQ(rich->GetRichResponse(record), ResultCode::Success);
    std::uint16_t count = 0;
    std::uint16_t returned = 0;
    ZORV_StatusItem first{};
    EXPECT_EQ(response->GetStatusItemCount(count), ResultCode::InternalError);
    EXPECT_EQ(rich->GetStatusItems(0, 1, first, returned), ResultCode::InternalError);
    // The bed is declared before the recorder and outlives it, so the features must let go of the
    // recorder here.
    response->UnregisterNotificationConsumer(&recorder);
    rich->UnregisterNotificationConsumer(&recorder);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
