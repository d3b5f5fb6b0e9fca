/*
 * Describes the WYBORN record to the shared motor status store and gives it a typed surface. The
 * typed and raw calls all forward to the base, which works on plain bytes guided by the layout.
 */
#include "devices/features/framework/wybornstatusstore.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/universalstatusstore.h"

namespace Corvelin::MotionControl::Devices::Features {

// The last number of an item is its width in bytes. The list follows the order of examination, not
// the record's, so the encoder count comes before the position.
MotorStatusLayout WybornStatusStore::Layout() {
    return {
        sizeof(ZORV_WybornStatus),
        {
            {ZORV_StatusItemId_EncoderCounter, offsetof(ZORV_WybornStatus, encoderCount), 4},
            {ZORV_StatusItemId_MotorCurrent, offsetof(ZORV_WybornStatus, motorCurrent), 2},
            {ZORV_StatusItemId_Position, offsetof(ZORV_WybornStatus, position), 4},
            {ZORV_StatusItemId_Velocity, offsetof(ZORV_WybornStatus, velocity), 2},
        },
        offsetof(ZORV_WybornStatus, statusBits),
        UniversalStatusStore::BitItems(),
        ZORV_NotificationId_WybornStatusChanged,
        StatusNotificationOrder::BeforeItemsLocked,
    };
}

// Layout is static, so it can be called here before the base has been constructed.
WybornStatusStore::WybornStatusStore(std::shared_ptr<IStatusItemStore> itemStore,
                                     const std::vector<ZORV_StatusItemId>& wanted)
    : MotorStatusStore(Layout(), std::move(itemStore), wanted) {}

ResultCode WybornStatusStore::SetStatus(const std::byte* block, std::uint32_t size) { return StoreBlock(block, size); }

std::uint16_t WybornStatusStore::GetExpectedStatusSize() { return GetRecordSize(); }

ResultCode WybornStatusStore::GetWybornStatus(ZORV_WybornStatus* status) {
    // No size is passed along, so the target must have room for a whole record.
    return CopyRecord(reinterpret_cast<std::byte*>(status));
}

ResultCode WybornStatusStore::SetWybornStatus(const ZORV_WybornStatus& status) {
    return StoreRecord(reinterpret_cast<const std::byte*>(&status));
}

}  // namespace Corvelin::MotionControl::Devices::Features
