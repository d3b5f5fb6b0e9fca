// The piezo channel's status: the update packet walked for the own
// channel's block, the store that turns it into status items, and when the
// status feature asks the controller.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/framework/statusitemstore.h"
#include "devices/features/piezo/piezostatusdevicefeature.h"
#include "devices/features/piezo/piezostatusstore.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/notificationrecorder.h"
#include "support/scriptedmodulebed.h"
#include "support/statusitemschangedrecorder.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {
namespace {

using namespace std::chrono_literals;
using Testing::Hex;
using PzIds = std::vector<ZORV_StatusItemId>;

// Upper bound for waits on things that happen off the test's own thread. It should run out only
// when the awaited event never comes.
constexpr auto PzStatusPatience = 60s;
// A bare six-byte message, low byte first: id 0x0662, channel 2, a zero, then the controller at
// 0x50 and the host at 0x01.
constexpr char PzAckOnChannel2[] = "62 06 02 00 50 01";

// The required items of the three product stores.
const PzIds PzBenchtopItems{0, 1, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 25, 46, 51, 59, 60};
// Order counts here as well as membership, because the store test compares the created ids with
// these lists element by element. The strain gauge list has 18 ids, the benchtop one 17 and the
// compact one 11.
const PzIds PzStrainGaugeItems{51, 46, 59, 60, 12, 13, 14, 15, 0, 1, 11, 21, 25, 49, 61, 62, 53, 24};
const PzIds PzCompactItems{51, 46, 59, 60, 12, 13, 0, 1, 11, 21, 25};

// A status feature of channel 2 at 0x50 over a store with the benchtop
// items.
struct PzStatusChannel {
    // requestOnGet is handed to the feature and decides whether it may ask the controller for a
    // status. The feature has to be added before Initialize, since that is when the module binds
    // it to its channel.
    explicit PzStatusChannel(bool requestOnGet = false)
        : bed(0x50, std::byte{0x02}),
          feature(bed.module.Add(std::make_shared<PiezoStatusDeviceFeature>(
              FirmwareVersion(), &store, requestOnGet, std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        // Registered before the bed is bound, so that a status arriving straight after binding is
        // recorded too.
        store.RegisterNotificationConsumer(&notifications);
        bed.Initialize();
    }
    // The recorder is declared after the store and so is destroyed first. Without this call the
    // store would be left with a pointer to a dead consumer.
    ~PzStatusChannel() { store.UnregisterNotificationConsumer(&notifications); }

    // Turns a failed read into nullopt, so that a store which never took a status can be told from
    // one holding a status of zeros.
    std::optional<ZORV_PZ_Status> Stored() {
        ZORV_PZ_Status status{};
        if (store.GetPiezoStatus(&status) != ResultCode::Success) {
            return std::nullopt;
        }
        return status;
    }

    // The declaration order is needed: the store is built from the items, and the feature is added
    // to the bed and points at the store. Destruction runs backwards, so the feature's pointer to
    // the store stays valid until the bed has gone.
    std::shared_ptr<StatusItemStore> items = std::make_shared<StatusItemStore>();
    PiezoStatusStore store{items, PzBenchtopItems};
    Testing::NotificationRecorder notifications;
    Testing::ScriptedModuleBed bed;
    std::shared_ptr<PiezoStatusDeviceFeature> feature;
};

TEST(PiezoStatusUpdateTest, OnlyTheOwnChannelsBlockIsStoredAndAcknowledged) {
    // One ten-byte block, low bytes first: channel word 2, voltage 0x33, position 0x44, then the
    // status bits 10 00 00 80, which read as 0x80000010.
    const std::string ours = "02 00 33 00 44 00 10 00 00 80";
    struct PzUpdate {
        const char* name;
        std::string packet;
        bool stored;
        // Left empty where no complaint about the size is expected.
        std::string line;
    };
    // A packet is six header bytes plus whole ten-byte blocks. The header alone therefore has a
    // valid size and is passed over silently, while 6 + 14 = 20 bytes is refused as a whole
    // although its first block is complete and for channel 2. The channel word 02 01 reads as
    // 0x0102, so a comparison of its low byte alone would wrongly accept it.
    const PzUpdate updates[] = {
        {"second of two blocks", "61 06 14 00 81 50 01 00 11 00 22 00 01 00 00 00 " + ours, true, ""},
        {"another channel's block", "61 06 0A 00 81 50 01 00 11 00 22 00 01 00 00 00", false, ""},
        {"a channel word with a high byte", "61 06 0A 00 81 50 02 01 11 00 22 00 01 00 00 00", false, ""},
        {"the header alone", "61 06 00 00 81 50", false, ""},
        {"a part block", "61 06 0E 00 81 50 " + ours + " 00 00 00 00",
         false,
         "Received HCMSG_PZ_GET_PZSTATUSUPDATE packet with unexpected size (20 bytes, expected 6 with any number of "
         "10-byte status updates appended). The packet was ignored."},
        {"less than a header", "61 06 00 00 81", false,
         "Received HCMSG_PZ_GET_PZSTATUSUPDATE packet with unexpected size (5 bytes, expected at least 6). The "
         "packet was ignored."},
    };
    for (const PzUpdate& update : updates) {
        SCOPED_TRACE(update.name);
        PzStatusChannel channel;
        // Allowed rather than expected, because the rows that store nothing must not acknowledge
        // either. The request count below tells the two apart.
        channel.bed.controller.Allow(PzAckOnChannel2);

        EXPECT_EQ(channel.feature->ProcessQelMessage(0x0661, Hex(update.packet)), update.stored);

        const std::optional<ZORV_PZ_Status> stored = channel.Stored();
        // Stops the row here on a mismatch, as the checks below dereference the optional.
        ASSERT_EQ(stored.has_value(), update.stored);
        if (update.stored) {
            EXPECT_EQ(stored->outputVoltage, 0x33);
            EXPECT_EQ(stored->position, 0x44);
            EXPECT_EQ(stored->statusBits, 0x80000010u);
            // Waiting first keeps the count below from depending on when the acknowledgement is
            // written.
            ASSERT_TRUE(channel.bed.controller.WaitForRequests(1, PzStatusPatience));
        }
        EXPECT_EQ(channel.bed.controller.Requests().size(), update.stored ? 1u : 0u);
        EXPECT_EQ(channel.bed.log->CountContaining("unexpected size"), update.line.empty() ? 0u : 1u);
        if (!update.line.empty()) {
            EXPECT_TRUE(channel.bed.log->Contains(update.line));
        }
    }
}

TEST(PiezoStatusStoreTest, EachProductsItemsAreCreatedInItsOrderAndUpdatedByWhatChanged) {
    struct PzProductStore {
        const char* name;
        PzIds required;
    };
    const PzProductStore products[] = {
        {"benchtop", PzBenchtopItems}, {"strain gauge", PzStrainGaugeItems}, {"compact", PzCompactItems}};
    for (const PzProductStore& product : products) {
        SCOPED_TRACE(product.name);
        auto items = std::make_shared<StatusItemStore>();
        Testing::StatusItemsChangedRecorder changes;
        Testing::NotificationRecorder notifications;
        // Registered before the status store creates its items, so an announcement made during
        // creation would break the count of 1 checked further down.
        items->RegisterNotificationConsumer(&changes);
        PiezoStatusStore store(items, product.required);
        store.RegisterNotificationConsumer(&notifications);

        std::uint16_t count = 0;
        ASSERT_EQ(store.GetStatusItemCount(count), ResultCode::Success);
        ASSERT_EQ(count, product.required.size());
        std::vector<ZORV_StatusItem> records(count);
        std::uint16_t returned = 0;
        // The reference to the first record stands for the start of an array of count records, so
        // the vector must already have its full size.
        ASSERT_EQ(store.GetStatusItems(0, count, records[0], returned), ResultCode::Success);
        PzIds created;
        for (const ZORV_StatusItem& record : records) {
            // The unary plus passes a copied value instead of a reference into the record.
            created.push_back(+record.id);
        }
        EXPECT_EQ(created, product.required);

        // The first status offers every item, fields first and the bits in
        // the store's order (the item store announces those that changed:
        // all of them, every bit being set).
        EXPECT_EQ(store.SetPiezoStatus({-5, 7, 0xFFFFFFFFu}), ResultCode::Success);
        ASSERT_EQ(changes.ChangedIds().size(), 1u);
        ASSERT_TRUE(changes.ChangedIds()[0].has_value());
        PzIds offered = *changes.ChangedIds()[0];
        // Sorted copies compare membership alone. The recorder's own list stays untouched, so its
        // first entry can still be checked for order.
        std::sort(offered.begin(), offered.end());
        PzIds required = product.required;
        std::sort(required.begin(), required.end());
        EXPECT_EQ(offered, required);
        EXPECT_EQ(changes.ChangedIds()[0]->front(), ZORV_StatusItemId_OutputVoltage);
        ZORV_StatusItem voltage{};
        ASSERT_EQ(items->GetStatusItem(ZORV_StatusItemId_OutputVoltage, voltage), ResultCode::Success);
        std::int64_t value = 0;
        // Reads the value's bytes as a signed 64-bit integer. The voltage of -5 shows that the
        // sign survives widening; a 16-bit value widened without it would read 65531.
        std::memcpy(&value, &voltage.value, sizeof(value));
        EXPECT_EQ(value, -5);

        // Zeroed alone changes item 59 alone; an equal status nothing.
        EXPECT_EQ(store.SetPiezoStatus({-5, 7, 0xFFFFFFEFu}), ResultCode::Success);
        EXPECT_EQ(store.SetPiezoStatus({-5, 7, 0xFFFFFFEFu}), ResultCode::Success);
        ASSERT_EQ(changes.ChangedIds().size(), 2u);
        EXPECT_EQ(changes.ChangedIds()[1], PzIds{ZORV_StatusItemId_Zeroed});
        EXPECT_EQ(notifications.Count(ZORV_NotificationId_PiezoStatusChanged), 2u);

        store.UnregisterNotificationConsumer(&notifications);
        items->UnregisterNotificationConsumer(&changes);
    }
}

TEST(PiezoStatusRequestTest, TheFeatureAsksOnlyWhereTheProductLetsItAndTheWaitIsNotZero) {
    {
        PzStatusChannel channel(false);
        ZORV_PZ_Status status{};
        // With requestOnGet off, even a wait of 1000 ms sends nothing, and an empty store answers
        // DataNotLoaded.
        EXPECT_EQ(channel.feature->GetPiezoStatus(&status, 1000ms), ResultCode::DataNotLoaded);
        EXPECT_EQ(channel.feature->RequestStatus(2500ms), ResultCode::Success);
        channel.bed.controller.Allow(PzAckOnChannel2);
        channel.bed.controller.Push("61 06 0A 00 81 50 02 00 01 00 02 00 03 00 00 00");
        ASSERT_TRUE(channel.notifications.WaitFor(ZORV_NotificationId_PiezoStatusChanged, PzStatusPatience));
        EXPECT_EQ(channel.feature->GetPiezoStatus(&status, 1000ms), ResultCode::Success);
        EXPECT_EQ(status.statusBits, 3u);
        ASSERT_TRUE(channel.bed.controller.WaitForRequests(1, PzStatusPatience));
        // The first message ever written is the acknowledgement, which proves that neither
        // GetPiezoStatus nor RequestStatus asked for a status above.
        EXPECT_EQ(Testing::ToHex(channel.bed.controller.Requests()[0]), PzAckOnChannel2);
    }
    {
        PzStatusChannel channel(true);
        channel.bed.controller.Expect("60 06 02 00 50 01")
            .Reply("61 06 0A 00 81 50 02 00 01 00 02 00 03 00 00 00");
        channel.bed.controller.Expect(PzAckOnChannel2);
        ZORV_PZ_Status status{};
        EXPECT_EQ(channel.feature->GetPiezoStatus(&status, 1000ms), ResultCode::Success);
        EXPECT_EQ(status.position, 2);

        // Polling asks the same way; a wait of 0 asks nothing.
        channel.bed.controller.Expect("60 06 02 00 50 01");
        EXPECT_EQ(channel.feature->RequestStatus(100ms), ResultCode::Timeout);
        // A null target is accepted when a status is already held.
        EXPECT_EQ(channel.feature->GetPiezoStatus(nullptr, 0ms), ResultCode::Success);
        EXPECT_EQ(channel.feature->GetPiezoStatus(&status, 0ms), ResultCode::Success);
        EXPECT_TRUE(channel.bed.controller.AllExpectationsMet()) << channel.bed.controller.Describe();
        // The three are the first request, the acknowledgement of its reply, and the unanswered
        // poll.
        EXPECT_EQ(channel.bed.controller.Requests().size(), 3u);
    }
    {
        // Without a store the status cannot be read; unbound, nothing works.
        Testing::ScriptedModuleBed bed(0x50, std::byte{0x02});
        auto feature = bed.module.Add(std::make_shared<PiezoStatusDeviceFeature>(
            FirmwareVersion(), nullptr, false, std::make_shared<Protocol::Qel::StandardQelCommand>()));
        ZORV_PZ_Status status{};
        // The store is missing here as well, so this result shows that the binding is checked
        // first.
        EXPECT_EQ(feature->GetPiezoStatus(&status, 0ms), ResultCode::NotInitialized);
        bed.Initialize();
        EXPECT_EQ(feature->GetPiezoStatus(&status, 0ms), ResultCode::InternalError);
        // The block is for this channel, but with no store to take it the packet is not reported
        // as handled.
        EXPECT_FALSE(feature->ProcessQelMessage(0x0661, Hex("61 06 0A 00 81 50 02 00 01 00 02 00 03 00 00 00")));
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
