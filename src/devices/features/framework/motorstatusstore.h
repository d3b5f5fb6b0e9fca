#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "utilities/inotificationprovider.h"
#include "devices/features/framework/istatusitemprovider.h"
#include "devices/features/framework/istatusitemstore.h"
#include "utilities/notificationprovider.h"

namespace Corvelin::MotionControl::Devices::Features {

// How a status field is read: a signed or unsigned little-endian integer
// widened to 64 bits, or a 32-bit float item whose value is its bit pattern
// and which is compared as a float (a NaN always counts as changed).
enum class StatusFieldKind : std::uint8_t { Signed, Unsigned, Float };

// A number inside a status record that drives a status item: a
// little-endian value of `width` bytes (2 or 4) at `offset`.
struct StatusFieldItem {
    ZORV_StatusItemId id;
    std::uint8_t offset;
    std::uint8_t width;
    StatusFieldKind kind = StatusFieldKind::Signed;
};

// A boolean status item that is true when every bit of `mask` is set in
// the record's status bits.
struct StatusBitItem {
    ZORV_StatusItemId id;
    std::uint32_t mask;
};

// Whether a store raises its own notification after the status items have
// been updated and its lock released, or before the items are updated,
// while it still holds its lock.
enum class StatusNotificationOrder { AfterItemsUnlocked, BeforeItemsLocked };

// What distinguishes one kind of motor status record from another.
struct MotorStatusLayout {
    std::uint16_t recordSize;
    // Examined in this order, then the bits in theirs.
    std::vector<StatusFieldItem> fields;
    std::uint8_t statusBitsOffset;
    std::vector<StatusBitItem> bits;
    ZORV_NotificationId notificationId;
    StatusNotificationOrder notificationOrder;
};

// What the stepper, universal, WYBORN, piezo and tracking status stores share: the
// latest record of one channel and the status items it drives.
//
// The store creates the wanted items of its layout in the device's status
// item store when it is built, and from then on turns every record that
// differs from the latest one into one item update (notification 50 for the
// values that really changed) and its own notification. Nothing happens for
// a record equal to the latest. The first record offers every wanted item.
//
// The store lock (recursive) guards the latest record and the update list;
// the item update runs while it is held, so the item store's locks are
// always taken after it.
class MotorStatusStore : public INotificationProvider, public IStatusItemProvider {
public:
    ~MotorStatusStore() override = default;

    MotorStatusStore(const MotorStatusStore&) = delete;
    MotorStatusStore& operator=(const MotorStatusStore&) = delete;

    // Through the store's own provider.
    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationConsumer(INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(INotificationConsumer* consumer) override;

    // Forwarded to the item store: every item of the device. 10 without one.
    ResultCode GetStatusItemCount(std::uint16_t& count) override;
    ResultCode GetStatusItems(std::uint16_t start, std::uint16_t count, ZORV_StatusItem& first,
                              std::uint16_t& returned) override;

    // True when the store created (or shares) the item and keeps it up to
    // date.
    bool IsStatusItemRequired(ZORV_StatusItemId id) const;
    // True, and the type, when the layout drives an item of that id.
    bool GetStatusItemValueType(ZORV_StatusItemId id, ZORV_ValueType& type) const;
    // True when any bit of `mask` differs between the two bit fields.
    static bool BitFieldsDiffer(std::uint32_t previous, std::uint32_t current, std::uint32_t mask);

protected:
    // The item store may be null; ids of `wanted` the layout has no item for
    // are skipped.
    MotorStatusStore(MotorStatusLayout layout, std::shared_ptr<IStatusItemStore> itemStore,
                     const std::vector<ZORV_StatusItemId>& wanted);

    std::uint16_t GetRecordSize() const { return layout_.recordSize; }
    // `size` must be the record size (else 5, nothing stored); a null block
    // gives 12.
    ResultCode StoreBlock(const std::byte* block, std::uint32_t size);
    // Keeps the record of GetRecordSize() bytes; always 0.
    ResultCode StoreRecord(const std::byte* record);
    // 12 for a null pointer, 22 before the first record, else 0 and a copy
    // of GetRecordSize() bytes.
    ResultCode CopyRecord(std::byte* out);

private:
    void InitializeStatusItems(const std::vector<ZORV_StatusItemId>& wanted);
    // Appends an update for every wanted item whose value differs between
    // the latest record and `record` (every wanted item when `first`).
    void CollectChangedItems(const std::byte* record, bool first);
    void ApplyPendingItems();

    const MotorStatusLayout layout_;
    NotificationProvider notificationProvider_;
    const std::shared_ptr<IStatusItemStore> itemStore_;
    std::map<ZORV_StatusItemId, ZORV_ValueType> valueTypes_;
    std::unordered_set<ZORV_StatusItemId> wanted_;

    std::recursive_mutex mutex_;
    // Reused for every record, so that frequent updates do not allocate.
    StatusItemValueUpdates updates_;
    // Collected updates not yet handed to the item store. A notification
    // callback that makes a newer record arrive on the same thread adds its
    // updates behind these, so the items end at the newest values.
    bool itemsPending_ = false;
    std::vector<std::byte> latest_;
    bool known_ = false;
};

}  // namespace Corvelin::MotionControl::Devices::Features
