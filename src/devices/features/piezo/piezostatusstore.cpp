/*
 * Keeps the latest status of a piezo channel and lets threads wait for the next one. The base
 * holds the record and uses Layout() to turn its fields and bits into status items; this class
 * adds a counter of stores with its own mutex and condition. Both ways of storing write the record
 * first and count it afterwards, so a woken waiter finds a status at least as new as the count it
 * waited for.
 */
#include "devices/features/piezo/piezostatusstore.h"

#include <cstddef>
#include <utility>

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Offsets and sizes are in bytes and must match ZORV_PZ_Status: the two integer items are 2 bytes
// wide, and the bit items are masks on the status word at the offset of statusBits.
MotorStatusLayout PiezoStatusStore::Layout() {
    return {
        sizeof(ZORV_PZ_Status),
        {
            {ZORV_StatusItemId_OutputVoltage, offsetof(ZORV_PZ_Status, outputVoltage), 2},
            {ZORV_StatusItemId_Position, offsetof(ZORV_PZ_Status, position), 2},
        },
        offsetof(ZORV_PZ_Status, statusBits),
        {
            {ZORV_StatusItemId_Active, ZORV_PZ_StatusBit_Active},
            {ZORV_StatusItemId_ActuatorConnected, ZORV_PZ_StatusBit_ActuatorConnected},
            {ZORV_StatusItemId_ClosedLoopPositionControl, ZORV_PZ_StatusBit_ClosedLoopPositionControl},
            {ZORV_StatusItemId_DigitalInput1, ZORV_PZ_StatusBit_DigitalInput1},
            {ZORV_StatusItemId_DigitalInput2, ZORV_PZ_StatusBit_DigitalInput2},
            {ZORV_StatusItemId_DigitalInput3, ZORV_PZ_StatusBit_DigitalInput3},
            {ZORV_StatusItemId_DigitalInput4, ZORV_PZ_StatusBit_DigitalInput4},
            {ZORV_StatusItemId_DigitalInput5, ZORV_PZ_StatusBit_DigitalInput5},
            {ZORV_StatusItemId_DigitalInput6, ZORV_PZ_StatusBit_DigitalInput6},
            {ZORV_StatusItemId_DigitalInput7, ZORV_PZ_StatusBit_DigitalInput7},
            {ZORV_StatusItemId_DigitalInput8, ZORV_PZ_StatusBit_DigitalInput8},
            {ZORV_StatusItemId_Enabled, ZORV_PZ_StatusBit_Enabled},
            {ZORV_StatusItemId_ExternalStrainGaugeConnected, ZORV_PZ_StatusBit_ExternalStrainGaugeConnected},
            {ZORV_StatusItemId_Zeroed, ZORV_PZ_StatusBit_Zeroed},
            {ZORV_StatusItemId_Zeroing, ZORV_PZ_StatusBit_Zeroing},
            {ZORV_StatusItemId_Overtemperature, ZORV_PZ_StatusBit_Overtemperature},
            {ZORV_StatusItemId_PositionUnderTravel, ZORV_PZ_StatusBit_PositionUnderTravel},
            {ZORV_StatusItemId_PositionOverTravel, ZORV_PZ_StatusBit_PositionOverTravel},
            {ZORV_StatusItemId_PowerOk, ZORV_PZ_StatusBit_PowerOk},
            {ZORV_StatusItemId_Error, ZORV_PZ_StatusBit_Error},
        },
        ZORV_NotificationId_PiezoStatusChanged,
        StatusNotificationOrder::AfterItemsUnlocked,
    };
}

PiezoStatusStore::PiezoStatusStore(std::shared_ptr<IStatusItemStore> itemStore,
                                   const std::vector<ZORV_StatusItemId>& required)
    : MotorStatusStore(Layout(), std::move(itemStore), required) {}

ResultCode PiezoStatusStore::GetPiezoStatus(ZORV_PZ_Status* status) {
    return CopyRecord(reinterpret_cast<std::byte*>(status));
}

ResultCode PiezoStatusStore::SetPiezoStatus(const ZORV_PZ_Status& status) {
    const ResultCode stored = StoreRecord(reinterpret_cast<const std::byte*>(&status));
    Stored();
    return stored;
}

ResultCode PiezoStatusStore::SetStatus(const std::byte* block, std::uint32_t size) {
    const ResultCode stored = StoreBlock(block, size);
    // A refused block stored nothing, so it must not count; otherwise a waiter would wake and read
    // the old status as if it were new.
    if (stored == ResultCode::Success) {
        Stored();
    }
    return stored;
}

std::uint16_t PiezoStatusStore::GetExpectedStatusSize() { return GetRecordSize(); }

// The count changes under the mutex so that a waiter cannot miss it between testing its condition
// and going to sleep. The lock is released before notifying, so woken threads do not run straight
// into it.
void PiezoStatusStore::Stored() {
    {
        const std::lock_guard lock(storedMutex_);
        ++storedCount_;
    }
    storedChanged_.notify_all();
}

std::uint64_t PiezoStatusStore::GetStoredCount() {
    const std::lock_guard lock(storedMutex_);
    return storedCount_;
}

// Take the count before sending a request and pass it here: with a count of 4, the fifth store
// ends the wait, and if it came in before this call the wait returns true at once. False means
// that the deadline passed or the wait was cancelled with no newer store. Without a deadline only
// a store or a cancellation ends it.
bool PiezoStatusStore::WaitForStatusAfter(std::uint64_t count, std::optional<Clock::time_point> deadline,
                                          const std::stop_token& cancel) {
    std::unique_lock lock(storedMutex_);
    const auto stored = [this, count] { return storedCount_ > count; };
    if (!deadline) {
        return storedChanged_.wait(lock, cancel, stored);
    }
    return storedChanged_.wait_until(lock, cancel, *deadline, stored);
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
