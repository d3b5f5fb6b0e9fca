/*
 * Compares an incoming status record with the latest one and turns the differences into status
 * item updates and a notification. A record enters through StoreBlock or StoreRecord, has its
 * changes collected, replaces the latest record, and then the collected list goes to the item
 * store. Collecting must come before the replacement, because it reads the old values from
 * latest_. The recursive lock lets a notification callback store or read a record on the same
 * thread, and itemsPending_ keeps the shared update list consistent when that happens.
 */
#include "devices/features/framework/motorstatusstore.h"

#include <cstring>
#include <utility>

#include "devices/features/framework/createstatusitemonce.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// Builds the value from the lowest byte up, whatever the host's byte order: bytes 34 12 (hex) with
// width 2 give 0x1234. The width may not exceed 4, the size of the result.
std::uint32_t ReadRaw(const std::byte* record, const StatusFieldItem& field) {
    std::uint32_t raw = 0;
    for (std::uint8_t index = 0; index < field.width; ++index) {
        raw |= std::to_integer<std::uint32_t>(record[field.offset + index]) << (8U * index);
    }
    return raw;
}

// A little-endian number of 2 or 4 bytes, widened with its sign where it
// has one; a float item's value is its bit pattern.
std::int64_t ReadField(const std::byte* record, const StatusFieldItem& field) {
    const std::uint32_t raw = ReadRaw(record, field);
    if (field.kind != StatusFieldKind::Signed) {
        return raw;
    }
    // The cast to 16 bits must come before widening to recover the sign: raw 0xFFFE becomes -2,
    // where a direct widening would give 65534.
    if (field.width == 2) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(raw));
    }
    return static_cast<std::int32_t>(raw);
}

bool FieldsDiffer(const std::byte* previous, const std::byte* current, const StatusFieldItem& field) {
    if (field.kind == StatusFieldKind::Float) {
        float before = 0;
        float now = 0;
        const std::uint32_t beforeBits = ReadRaw(previous, field);
        const std::uint32_t nowBits = ReadRaw(current, field);
        std::memcpy(&before, &beforeBits, sizeof(before));
        std::memcpy(&now, &nowBits, sizeof(now));
        // Compared as numbers: -0.0 equals 0.0 and a NaN differs from itself.
        return before != now;
    }
    return ReadField(previous, field) != ReadField(current, field);
}

// Takes four bytes from `offset`, so the layout has to place the status bits at least four bytes
// before the record's end.
std::uint32_t ReadBits(const std::byte* record, std::uint8_t offset) {
    std::uint32_t bits = 0;
    for (std::uint8_t index = 0; index < 4; ++index) {
        bits |= std::to_integer<std::uint32_t>(record[offset + index]) << (8U * index);
    }
    return bits;
}

}  // namespace

// layout_ is declared before latest_, so its record size is already valid when the buffer is
// sized. emplace keeps the first type if an id occurs twice, and the fields go in before the bits.
// The types must be complete before InitializeStatusItems looks them up.
MotorStatusStore::MotorStatusStore(MotorStatusLayout layout, std::shared_ptr<IStatusItemStore> itemStore,
                                   const std::vector<ZORV_StatusItemId>& wanted)
    : layout_(std::move(layout)), itemStore_(std::move(itemStore)), latest_(layout_.recordSize) {
    for (const StatusFieldItem& field : layout_.fields) {
        valueTypes_.emplace(field.id,
                            field.kind == StatusFieldKind::Float ? ZORV_ValueType_Float : ZORV_ValueType_Integer);
    }
    for (const StatusBitItem& bit : layout_.bits) {
        valueTypes_.emplace(bit.id, ZORV_ValueType_Boolean);
    }
    InitializeStatusItems(wanted);
}

void MotorStatusStore::InitializeStatusItems(const std::vector<ZORV_StatusItemId>& wanted) {
    // Without an item store wanted_ stays empty, so no item counts as required.
    if (!itemStore_) {
        return;
    }
    for (const ZORV_StatusItemId id : wanted) {
        ZORV_ValueType type = ZORV_ValueType_Integer;
        // Also skips an id listed twice in `wanted`, so its item is requested once.
        if (!GetStatusItemValueType(id, type) || wanted_.contains(id)) {
            continue;
        }
        // All-zero is 0, false and 0.0 alike.
        CreateStatusItemOnce(*itemStore_, id, type, ZORV_Value{});
        wanted_.insert(id);
    }
    updates_.reserve(wanted_.size());
}

bool MotorStatusStore::IsStatusItemRequired(ZORV_StatusItemId id) const { return wanted_.contains(id); }

bool MotorStatusStore::GetStatusItemValueType(ZORV_StatusItemId id, ZORV_ValueType& type) const {
    const auto entry = valueTypes_.find(id);
    if (entry == valueTypes_.end()) {
        return false;
    }
    type = entry->second;
    return true;
}

bool MotorStatusStore::BitFieldsDiffer(std::uint32_t previous, std::uint32_t current, std::uint32_t mask) {
    // The exclusive or leaves the changed bits: 0x05 against 0x04 gives 0x01, which differs under
    // mask 0x01 but not under mask 0x04.
    return ((previous ^ current) & mask) != 0;
}

ResultCode MotorStatusStore::StoreBlock(const std::byte* block, std::uint32_t size) {
    if (size != layout_.recordSize) {
        return ResultCode::Fail;
    }
    if (block == nullptr) {
        return ResultCode::InvalidArgument;
    }
    return StoreRecord(block);
}

ResultCode MotorStatusStore::StoreRecord(const std::byte* record) {
    bool notifyAfterUnlock = false;
    {
        Threading::LockGuard lock(mutex_);
        // latest_ starts zero-filled, so without this flag an all-zero first record would pass for
        // a repeat and known_ would stay false.
        const bool first = !known_;
        // Compares whole records, so a change in bytes no item covers still replaces the record
        // and raises the notification, with nothing added to the update list.
        if (!first && std::memcmp(record, latest_.data(), latest_.size()) == 0) {
            return ResultCode::Success;
        }
        if (itemStore_) {
            CollectChangedItems(record, first);
        }
        // Must precede the notification below: a callback then reads the new record, and a record
        // it stores is compared with this one.
        std::memcpy(latest_.data(), record, latest_.size());
        known_ = true;
        if (layout_.notificationOrder == StatusNotificationOrder::BeforeItemsLocked) {
            Notify(layout_.notificationId, 0, 0);
        }
        // Finds nothing pending if a callback of the notification above stored a newer record,
        // since that inner call has already applied both sets of updates.
        ApplyPendingItems();
        notifyAfterUnlock = layout_.notificationOrder == StatusNotificationOrder::AfterItemsUnlocked;
    }
    if (notifyAfterUnlock) {
        Notify(layout_.notificationId, 0, 0);
    }
    return ResultCode::Success;
}

void MotorStatusStore::CollectChangedItems(const std::byte* record, bool first) {
    // A list still pending belongs to an outer StoreRecord on this thread that is inside its
    // notification. Clearing it would lose changes that the newer record, compared with the outer
    // one, no longer shows.
    if (!itemsPending_) {
        updates_.clear();
    }
    itemsPending_ = true;
    for (const StatusFieldItem& field : layout_.fields) {
        if ((first || FieldsDiffer(latest_.data(), record, field)) && IsStatusItemRequired(field.id)) {
            updates_.emplace_back(field.id, ReadField(record, field));
        }
    }
    const std::uint32_t previousBits = ReadBits(latest_.data(), layout_.statusBitsOffset);
    const std::uint32_t currentBits = ReadBits(record, layout_.statusBitsOffset);
    for (const StatusBitItem& bit : layout_.bits) {
        if ((first || BitFieldsDiffer(previousBits, currentBits, bit.mask)) && IsStatusItemRequired(bit.id)) {
            // A change in part of a mask yields an update too: with mask 0x30, bits going from
            // 0x00 to 0x10 differ but still give 0, and 0x30 gives 1.
            updates_.emplace_back(bit.id, (currentBits & bit.mask) == bit.mask ? 1 : 0);
        }
    }
}

void MotorStatusStore::ApplyPendingItems() {
    if (!itemsPending_) {
        return;
    }
    // Reset before the item store is called, so that a record stored from inside that call starts
    // collecting afresh.
    itemsPending_ = false;
    // The list leaves the member while the item store has it, so that a
    // record arriving from inside notification 50 starts a list of its own.
    StatusItemValueUpdates applying;
    applying.swap(updates_);
    if (!applying.empty()) {
        itemStore_->UpdateMultipleStatusItemValues(applying);
    }
    // The swap left updates_ without a buffer, so the used one is emptied and handed back for the
    // next record. If a nested record has given updates_ a buffer meanwhile, that one stays and
    // this one is freed.
    if (updates_.capacity() == 0) {
        applying.clear();
        updates_.swap(applying);
    }
}

ResultCode MotorStatusStore::CopyRecord(std::byte* out) {
    if (out == nullptr) {
        return ResultCode::InvalidArgument;
    }
    Threading::LockGuard lock(mutex_);
    if (!known_) {
        return ResultCode::DataNotLoaded;
    }
    std::memcpy(out, latest_.data(), latest_.size());
    return ResultCode::Success;
}

void MotorStatusStore::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    notificationProvider_.Notify(id, param1, param2);
}

void MotorStatusStore::RegisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.RegisterNotificationConsumer(consumer);
}

void MotorStatusStore::UnregisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.UnregisterNotificationConsumer(consumer);
}

ResultCode MotorStatusStore::GetStatusItemCount(std::uint16_t& count) {
    if (!itemStore_) {
        return ResultCode::InternalError;
    }
    return itemStore_->GetStatusItemCount(count);
}

ResultCode MotorStatusStore::GetStatusItems(std::uint16_t start, std::uint16_t count, ZORV_StatusItem& first,
                                            std::uint16_t& returned) {
    if (!itemStore_) {
        return ResultCode::InternalError;
    }
    return itemStore_->GetStatusItems(start, count, first, returned);
}

}  // namespace Corvelin::MotionControl::Devices::Features
