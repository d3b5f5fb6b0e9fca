/*
 * Holds a device's status values in a vector, with a map from id to vector position for lookups.
 * Creation appends a record and indexes it; updates find records through the index, compare, and
 * write only real differences. The ids that changed are gathered under the items lock and
 * announced in one notification after it is released. Readers copy records out under the same
 * lock, so no pointer into the vector leaves the class.
 */
#include "devices/features/framework/statusitemstore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

#include "threading/lockguard.h"
#include "utilities/lowaddressblock.h"
#include "utilities/statusitemschangedblock.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// Values sit unaligned inside the packed record, so they are copied, never
// referenced.
template <typename T>
T ReadValue(const ZORV_StatusItem& item) {
    T value;
    // Reads only the leading sizeof(T) bytes of the value: eight for an integer, four for a float,
    // one for a boolean.
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&item) + offsetof(ZORV_StatusItem, value),
                sizeof(T));
    return value;
}

// Bytes of the value beyond sizeof(T) keep what they held before.
template <typename T>
void WriteValue(ZORV_StatusItem& item, T value) {
    std::memcpy(reinterpret_cast<unsigned char*>(&item) + offsetof(ZORV_StatusItem, value), &value, sizeof(T));
}

}  // namespace

void StatusItemStore::CreateStatusItem(ZORV_StatusItemId id, ZORV_ValueType type, ZORV_Value initial) {
    Threading::LockGuard itemsLock(itemsMutex_);
    ZORV_StatusItem item{};
    item.id = id;
    item.valueType = type;
    item.value = initial;
    try {
        items_.push_back(item);
    } catch (const std::bad_alloc&) {
        return;
    }
    // The items lock is still held, so the last position is that of the record just added: the
    // third item gets 2.
    const auto position = static_cast<std::uint32_t>(items_.size() - 1);
    Threading::LockGuard indexLock(indexMutex_);
    try {
        // Creating an id a second time keeps both records in the list, and lookups by id then
        // reach the newer one.
        index_.insert_or_assign(id, position);
    } catch (const std::bad_alloc&) {
        // An item the index cannot reach would be counted but never updated.
        items_.pop_back();
    }
}

ResultCode StatusItemStore::GetStatusItem(ZORV_StatusItemId id, ZORV_StatusItem& item) {
    Threading::LockGuard itemsLock(itemsMutex_);
    ZORV_StatusItem* found = nullptr;
    if (!FindStatusItem(id, &found)) {
        return ResultCode::InvalidArgument;
    }
    std::memcpy(&item, found, sizeof(ZORV_StatusItem));
    return ResultCode::Success;
}

ResultCode StatusItemStore::GetStatusItemCount(std::uint16_t& count) {
    Threading::LockGuard itemsLock(itemsMutex_);
    // Without the clamp the cast would wrap, and 65536 items would be reported as 0.
    count = static_cast<std::uint16_t>(
        std::min<std::size_t>(items_.size(), std::numeric_limits<std::uint16_t>::max()));
    return ResultCode::Success;
}

ResultCode StatusItemStore::GetStatusItems(std::uint16_t start, std::uint16_t count, ZORV_StatusItem& first,
                                           std::uint16_t& returned) {
    Threading::LockGuard itemsLock(itemsMutex_);
    std::size_t copied = 0;
    // Checked before the subtraction, which is unsigned and would wrap for a start past the end.
    // With 10 items, start 8 and count 5 copy 2 records; start 10 copies none and still succeeds.
    if (start < items_.size()) {
        copied = std::min<std::size_t>(items_.size() - start, count);
        std::memcpy(&first, items_.data() + start, copied * sizeof(ZORV_StatusItem));
    }
    returned = static_cast<std::uint16_t>(copied);
    return ResultCode::Success;
}

void StatusItemStore::UpdateMultipleStatusItemValues(const StatusItemValueUpdates& updates) {
    std::vector<ZORV_StatusItemId> changed;
    {
        // One lock spans the whole list, so a reader sees either none or all of a batch.
        Threading::LockGuard itemsLock(itemsMutex_);
        for (const auto& [id, value] : updates) {
            if (UpdateValue(id, value)) {
                try {
                    changed.push_back(id);
                } catch (const std::bad_alloc&) {
                    // The value is stored; only its mention in the
                    // notification is lost.
                }
            }
        }
    }
    if (!changed.empty()) {
        NotifyStatusItemsChanged(changed);
    }
}

void StatusItemStore::NotifyStatusItemsChanged(const std::vector<ZORV_StatusItemId>& changed) {
    // param1 has 32 bits, so both the ids and the block that points at them
    // live below 4 GiB; without such memory param1 is 0 rather than a
    // truncated pointer. The blocks belong to this frame and end with it.
    const bool countFits = changed.size() <= std::numeric_limits<std::uint16_t>::max();
    // The block's count field has 16 bits, so a list of more than 65535 ids is not copied at all.
    Utilities::LowAddressBlock ids(countFits ? changed.data() : nullptr,
                                   countFits ? changed.size() * sizeof(ZORV_StatusItemId) : 0);
    // The ids must be placed first, because this header carries their address.
    const Utilities::StatusItemsChangedBlock header{static_cast<std::uint16_t>(changed.size()), ids.GetAddress32()};
    Utilities::LowAddressBlock block(&header, ids.IsValid() ? sizeof(header) : 0);
    // param2 is the block size even when param1 is 0, so consumers have to test param1 before
    // following it.
    Notify(ZORV_NotificationId_StatusItemsChanged, block.GetAddress32(), sizeof(Utilities::StatusItemsChangedBlock));
}

void StatusItemStore::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    notificationProvider_.Notify(id, param1, param2);
}

void StatusItemStore::RegisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.RegisterNotificationConsumer(consumer);
}

void StatusItemStore::UnregisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.UnregisterNotificationConsumer(consumer);
}

// Takes the index lock itself. The items lock must already be held because the result points into
// the vector, where an append could move the records.
bool StatusItemStore::FindStatusItem(ZORV_StatusItemId id, ZORV_StatusItem** found) {
    Threading::LockGuard indexLock(indexMutex_);
    const auto entry = index_.find(id);
    if (entry == index_.end() || entry->second >= items_.size()) {
        return false;
    }
    *found = &items_[entry->second];
    return true;
}

bool StatusItemStore::UpdateValue(ZORV_StatusItemId id, std::int64_t value) {
    ZORV_StatusItem* item = nullptr;
    if (!FindStatusItem(id, &item)) {
        return false;
    }
    switch (item->valueType) {
        case ZORV_ValueType_Integer:
            if (ReadValue<std::int64_t>(*item) == value) {
                return false;
            }
            WriteValue<std::int64_t>(*item, value);
            return true;
        case ZORV_ValueType_Boolean: {
            // Normalised before comparing, so an update of 5 on an item that holds 1 is no change.
            const std::uint8_t flag = value != 0 ? 1 : 0;
            if (ReadValue<std::uint8_t>(*item) == flag) {
                return false;
            }
            WriteValue<std::uint8_t>(*item, flag);
            return true;
        }
        case ZORV_ValueType_Float: {
            // A float travels as its bit pattern in the low 32 bits and the upper half is dropped:
            // 0x3F800000 becomes 1.0.
            const auto number = std::bit_cast<float>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
            if (ReadValue<float>(*item) == number) {
                return false;
            }
            WriteValue<float>(*item, number);
            return true;
        }
        // Other value types keep their initial value, and their ids are never reported as changed.
        default:
            return false;
    }
}

}  // namespace Corvelin::MotionControl::Devices::Features
