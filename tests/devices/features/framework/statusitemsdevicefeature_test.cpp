/*
 * Exercises a status item feature together with the store behind it: items created and updated in
 * the store are read back through the feature's getters, and the store's change notifications
 * reach consumers registered through the feature. The first test follows a change all the way to
 * an application callback, which copies what it receives into a mutex-guarded list at namespace
 * scope. The other two use a recorder, once without a store and once with notifications raised
 * directly on the store.
 */
#include "devices/features/framework/statusitemsdevicefeature.h"

#include <gmock/gmock.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "devices/features/framework/statusitemstore.h"
#include "support/notificationrecorder.h"
#include "support/scriptedmodulebed.h"
#include "support/statusitemschangedrecorder.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Ids = std::vector<ZORV_StatusItemId>;

struct Seen {
    ZORV_NotificationId id;
    std::optional<Ids> changed;
    unsigned userData;
};

// At namespace scope because the handler is a plain function whose only context is an unsigned
// number, so it cannot reach a test's locals.
std::mutex seenNotificationsMutex;
std::vector<Seen> seenNotifications;

// An application callback: the block is read while it is valid.
void OnNotification(const ZORV_Notification* notification, unsigned userData) {
    std::lock_guard lock(seenNotificationsMutex);
    seenNotifications.push_back(
        {notification->id, Testing::ReadChangedStatusItemIds(notification->param1, notification->param2), userData});
}

TEST(StatusItemsDeviceFeatureTest, TheApplicationReadsTheChangedIdsFromItsNotification) {
    {
        // The inner scope frees the mutex before the update below. The handler takes the same
        // non-recursive mutex, so holding it across the update would block the delivery.
        std::lock_guard lock(seenNotificationsMutex);
        seenNotifications.clear();
    }
    auto store = std::make_shared<StatusItemStore>();
    ZORV_Value zero{};
    store->CreateStatusItem(ZORV_StatusItemId_Homed, ZORV_ValueType_Boolean, zero);
    store->CreateStatusItem(ZORV_StatusItemId_Velocity, ZORV_ValueType_Integer, zero);

    Testing::ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<StatusItemsDeviceFeature>(store));
    bed.Initialize();
    ASSERT_EQ(bed.module.AddNotificationHandler(&OnNotification, 31), ResultCode::Success);

    // The update names the items in the reverse of their creation order, so the expected list
    // shows that the ids follow the update.
    store->UpdateMultipleStatusItemValues({{ZORV_StatusItemId_Velocity, -2}, {ZORV_StatusItemId_Homed, 1}});

    std::lock_guard lock(seenNotificationsMutex);
    ASSERT_EQ(seenNotifications.size(), 1u);
    EXPECT_EQ(seenNotifications[0].id, ZORV_NotificationId_StatusItemsChanged);
    EXPECT_EQ(seenNotifications[0].userData, 31u);
    EXPECT_EQ(seenNotifications[0].changed, (Ids{ZORV_StatusItemId_Velocity, ZORV_StatusItemId_Homed}));

    ZORV_StatusItem item{};
    EXPECT_EQ(feature->GetStatusItem(ZORV_StatusItemId_Velocity, item), ResultCode::Success);
    EXPECT_EQ(std::int64_t{item.value.integerValue}, -2);
    std::uint16_t count = 0;
    EXPECT_EQ(feature->GetStatusItemCount(count), ResultCode::Success);
    EXPECT_EQ(count, 2u);
    std::uint16_t returned = 0;
    // Index 1 of two items leaves one to return although five are asked for, so the single record
    // is a large enough buffer here.
    EXPECT_EQ(feature->GetStatusItems(1, 5, item, returned), ResultCode::Success);
    EXPECT_EQ(returned, 1u);
    EXPECT_EQ(ZORV_StatusItemId{item.id}, ZORV_StatusItemId_Velocity);
}

TEST(StatusItemsDeviceFeatureTest, WithoutAStoreTheGettersFailAndNotificationsGoNowhere) {
    StatusItemsDeviceFeature feature(nullptr);
    ZORV_StatusItem item{};
    // The 7s are markers: a getter that fails must leave its output count as it was.
    std::uint16_t count = 7;
    std::uint16_t returned = 7;
    EXPECT_EQ(feature.GetStatusItem(ZORV_StatusItemId_Position, item), ResultCode::InternalError);
    EXPECT_EQ(feature.GetStatusItemCount(count), ResultCode::InternalError);
    EXPECT_EQ(feature.GetStatusItems(0, 1, item, returned), ResultCode::InternalError);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(returned, 7u);

    Testing::NotificationRecorder recorder;
    feature.RegisterNotificationConsumer(&recorder);
    feature.Notify(ZORV_NotificationId_StatusItemsChanged, 0, 6);
    feature.UnregisterNotificationConsumer(&recorder);
    EXPECT_TRUE(recorder.Entries().empty());
}

TEST(StatusItemsDeviceFeatureTest, AConsumerRegisteredThroughTheFeatureHearsTheStore) {
    auto store = std::make_shared<StatusItemStore>();
    StatusItemsDeviceFeature feature(store);
    Testing::NotificationRecorder recorder;
    feature.RegisterNotificationConsumer(&recorder);

    // The first notification is heard and the second, after unregistering, is not, hence a count
    // of one.
    store->Notify(ZORV_NotificationId_StatusItemsChanged, 0, 6);
    feature.UnregisterNotificationConsumer(&recorder);
    store->Notify(ZORV_NotificationId_StatusItemsChanged, 0, 6);

    EXPECT_EQ(recorder.Count(ZORV_NotificationId_StatusItemsChanged), 1u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
