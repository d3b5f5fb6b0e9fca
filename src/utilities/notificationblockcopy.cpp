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
    carriesBlock_ = true;
    block_.assign(AddressOf(param1), AddressOf(param1) + param2);
    if (id != ZORV_NotificationId_StatusItemsChanged || param2 != sizeof(StatusItemsChangedBlock)) {
        return;
    }
    StatusItemsChangedBlock header{};
    std::memcpy(&header, block_.data(), sizeof(header));
    if (header.idsAddress == 0) {
        return;
    }
    carriesIds_ = true;
    const std::size_t bytes = std::size_t{header.count} * sizeof(ZORV_StatusItemId);
    ids_.assign(AddressOf(header.idsAddress), AddressOf(header.idsAddress) + bytes);
}

void NotificationBlockCopy::Raise(const std::function<void(std::uint32_t, std::uint32_t)>& raise) const {
    if (!carriesBlock_) {
        raise(param1_, param2_);
        return;
    }
    if (!carriesIds_) {
        const LowAddressBlock block(block_.data(), block_.size());
        raise(block.GetAddress32(), param2_);
        return;
    }
    const LowAddressBlock ids(ids_.data(), ids_.size());
    StatusItemsChangedBlock header{};
    std::memcpy(&header, block_.data(), sizeof(header));
    header.idsAddress = ids.GetAddress32();
    // Without room for the ids the notification says so as when raised:
    // param1 is 0.
    const LowAddressBlock block(&header, ids.IsValid() || ids_.empty() ? sizeof(header) : 0);
    raise(block.GetAddress32(), param2_);
}

}  // namespace Corvelin::MotionControl::Utilities
