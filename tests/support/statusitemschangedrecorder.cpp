/*
 * Decodes the id block of a notification during its delivery and keeps the result for later
 * assertions. The ids are copied out, since the block's memory is only borrowed.
 */
#include "support/statusitemschangedrecorder.h"

#include <cstring>

namespace Corvelin::MotionControl::Testing {

std::optional<std::vector<ZORV_StatusItemId>> ReadChangedStatusItemIds(std::uint32_t param1, std::uint32_t param2) {
    if (param1 == 0 || param2 != 6) {
        return std::nullopt;
    }
    const auto* block = reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(param1));
    std::uint16_t count = 0;
    std::uint32_t idsAddress = 0;
    // Fields are copied bytewise because the address sits at offset 2, right after the 16-bit
    // count, where a direct 32-bit read would be misaligned.
    std::memcpy(&count, block, sizeof(count));
    std::memcpy(&idsAddress, block + sizeof(count), sizeof(idsAddress));
    if (idsAddress == 0) {
        return std::nullopt;
    }
    // A count of 0 with an address gives an empty vector, which stays distinct from the nullopt of
    // an undecodable block.
    std::vector<ZORV_StatusItemId> ids(count);
    std::memcpy(ids.data(), reinterpret_cast<const void*>(static_cast<std::uintptr_t>(idsAddress)),
                count * sizeof(ZORV_StatusItemId));
    return ids;
}

void StatusItemsChangedRecorder::ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1,
                                                     std::uint32_t param2) {
    if (id == ZORV_NotificationId_StatusItemsChanged) {
        auto ids = ReadChangedStatusItemIds(param1, param2);
        std::lock_guard lock(changedMutex_);
        changed_.push_back(std::move(ids));
    }
    // Last, so that a test woken by the base's wait finds the ids recorded.
    NotificationRecorder::ConsumeNotification(id, param1, param2);
}

std::vector<std::optional<std::vector<ZORV_StatusItemId>>> StatusItemsChangedRecorder::ChangedIds() const {
    std::lock_guard lock(changedMutex_);
    return changed_;
}

}  // namespace Corvelin::MotionControl::Testing
