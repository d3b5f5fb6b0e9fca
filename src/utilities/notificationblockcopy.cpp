/*
 * Flattens a notification's blocks into one byte vector while they live, then lays them out again
 * in low memory for each later call. The constructor stores the param2 block first and any ids
 * directly behind it, and reduces param1_ to a mark telling whether ids follow. The static Raise
 * splits the bytes by that same layout, so the two must change together.
 */
#include "utilities/notificationblockcopy.h"

#include <cstring>

#include "utilities/lowaddressblock.h"
#include "utilities/statusitemschangedblock.h"

namespace Corvelin::MotionControl::Utilities {

namespace {

const std::byte* AddressOf(std::uint32_t address32) {
    return reinterpret_cast<const std::byte*>(static_cast<std::uintptr_t>(address32));
}

}  // namespace

NotificationBlockCopy::NotificationBlockCopy(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2,
                                             bool copyBlocks)
    : param1_(param1), param2_(param2) {
    if (!copyBlocks || param2 == 0 || param1 == 0) {
        return;
    }
    StatusItemsChangedBlock header{};
    const bool mayCarryIds =
        id == ZORV_NotificationId_StatusItemsChanged && param2 == sizeof(StatusItemsChangedBlock);
    if (mayCarryIds) {
        std::memcpy(&header, AddressOf(param1), sizeof(header));
    }
    const bool carriesIds = mayCarryIds && header.idsAddress != 0;
    // A zero count with a non-zero address still marks ids as present, with no bytes behind the
    // block.
    const std::size_t idBytes = carriesIds ? std::size_t{header.count} * sizeof(ZORV_StatusItemId) : 0;
    // One piece for both.
    copied_.reserve(param2 + idBytes);
    copied_.assign(AddressOf(param1), AddressOf(param1) + param2);
    if (carriesIds) {
        copied_.insert(copied_.end(), AddressOf(header.idsAddress), AddressOf(header.idsAddress) + idBytes);
    }
    // The address is rebuilt at each Raise.
    param1_ = carriesIds ? 1 : 0;
}

void NotificationBlockCopy::Raise(const std::function<void(std::uint32_t, std::uint32_t)>& raise) const {
    Raise(param1_, param2_, copied_, raise);
}

void NotificationBlockCopy::Raise(std::uint32_t param1, std::uint32_t param2, std::span<const std::byte> copied,
                                  const std::function<void(std::uint32_t, std::uint32_t)>& raise) {
    // With nothing copied, param1 is still the caller's own value and not the mark, so this test
    // must come first.
    if (copied.empty()) {
        raise(param1, param2);
        return;
    }
    if (param1 == 0) {
        const LowAddressBlock block(copied.data(), copied.size());
        raise(block.GetAddress32(), param2);
        return;
    }
    // Here param2 is the 6-byte header: 14 copied bytes leave 8 for the ids.
    const std::size_t idBytes = copied.size() - param2;
    // Made before the header's block, whose content needs this address, and released after it,
    // which keeps the pool's stack order.
    const LowAddressBlock ids(copied.data() + param2, idBytes);
    StatusItemsChangedBlock header{};
    std::memcpy(&header, copied.data(), sizeof(header));
    header.idsAddress = ids.GetAddress32();
    // Without room for the ids the notification says so as when raised:
    // param1 is 0.
    const LowAddressBlock block(&header, ids.IsValid() || idBytes == 0 ? sizeof(header) : 0);
    raise(block.GetAddress32(), param2);
}

}  // namespace Corvelin::MotionControl::Utilities
