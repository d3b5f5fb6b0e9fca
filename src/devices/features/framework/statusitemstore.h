#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "utilities/notificationprovider.h"

namespace Corvelin::MotionControl::Devices::Features {

// The flat list of a device's status values. Status parsers create their
// items while they are built and afterwards only update them; items are never
// removed or reordered, so positions handed out for paging stay valid.
//
// Locks: the items lock guards the records and their values, the index lock
// the id map; when both are needed the items lock is taken first. Notification
// 50 is raised on the updating thread after the items lock has been released.
// Its param1 addresses a 6-byte packed block {uint16 count; uint32 address of
// the changed ids}, both in memory below 4 GiB and valid only while the
// notification is delivered; param1 is 0 when no such memory can be had.
class StatusItemStore : public IStatusItemStore {
public:
    StatusItemStore() = default;
    ~StatusItemStore() override = default;

    StatusItemStore(const StatusItemStore&) = delete;
    StatusItemStore& operator=(const StatusItemStore&) = delete;

    // Without room for the item nothing is added.
    void CreateStatusItem(ZORV_StatusItemId id, ZORV_ValueType type, ZORV_Value initial) override;
    ResultCode GetStatusItem(ZORV_StatusItemId id, ZORV_StatusItem& item) override;
    // Saturates at 65535.
    ResultCode GetStatusItemCount(std::uint16_t& count) override;
    ResultCode GetStatusItems(std::uint16_t start, std::uint16_t count, ZORV_StatusItem& first,
                              std::uint16_t& returned) override;
    // An integer item changes when the number differs; a boolean item stores
    // 1 for any non-zero value; a float item compares as float, so +0 equals
    // -0 and NaN always counts as a change; a string item never changes. An id
    // that changes twice in one list is listed twice.
    void UpdateMultipleStatusItemValues(const StatusItemValueUpdates& updates) override;

    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationConsumer(INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(INotificationConsumer* consumer) override;

private:
    // The record of the id, or false; the caller holds the items lock and the
    // record stays valid only while it does.
    bool FindStatusItem(ZORV_StatusItemId id, ZORV_StatusItem** found);
    // True when the stored value changed; the caller holds the items lock.
    bool UpdateValue(ZORV_StatusItemId id, std::int64_t value);
    void NotifyStatusItemsChanged(const std::vector<ZORV_StatusItemId>& changed);

    NotificationProvider notificationProvider_;
    std::recursive_mutex itemsMutex_;
    std::vector<ZORV_StatusItem> items_;
    std::recursive_mutex indexMutex_;
    std::map<ZORV_StatusItemId, std::uint32_t> index_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
