/*
 * Describes the universal status record to the generic motor status store and gives it a typed
 * front. BitItems and Layout say which item lies at which place in the record; the base uses that
 * description to store records, update the items and copy the record out. Records enter as a sized
 * block through SetStatus or as a struct through SetUniversalStatus, and both forms must have the
 * same byte layout.
 */
#include "devices/features/framework/universalstatusstore.h"

#include <cstddef>
#include <utility>

namespace Corvelin::MotionControl::Devices::Features {

// Pairs 32 items with their masks in the 32-bit status word. The masks alone tie an item to its
// bit, so the list need not follow the bit order; a wrong pairing would still compile and would
// report one condition under another's name.
std::vector<StatusBitItem> UniversalStatusStore::BitItems() {
    return {
        {ZORV_StatusItemId_Active, ZORV_UniversalStatusBit_Active},
        {ZORV_StatusItemId_BusCurrentFault, ZORV_UniversalStatusBit_BusCurrentFault},
        {ZORV_StatusItemId_BusVoltageFault, ZORV_UniversalStatusBit_BusVoltageFault},
        {ZORV_StatusItemId_ClockwiseHardLimit, ZORV_UniversalStatusBit_ClockwiseHardLimit},
        {ZORV_StatusItemId_ClockwiseSoftLimit, ZORV_UniversalStatusBit_ClockwiseSoftLimit},
        {ZORV_StatusItemId_CommutationError, ZORV_UniversalStatusBit_CommutationError},
        {ZORV_StatusItemId_Connected, ZORV_UniversalStatusBit_Connected},
        {ZORV_StatusItemId_CounterclockwiseHardLimit, ZORV_UniversalStatusBit_CounterclockwiseHardLimit},
        {ZORV_StatusItemId_CounterclockwiseSoftLimit, ZORV_UniversalStatusBit_CounterclockwiseSoftLimit},
        {ZORV_StatusItemId_DigitalInput1, ZORV_UniversalStatusBit_DigitalInput1},
        {ZORV_StatusItemId_DigitalInput2, ZORV_UniversalStatusBit_DigitalInput2},
        {ZORV_StatusItemId_DigitalInput3, ZORV_UniversalStatusBit_DigitalInput3},
        {ZORV_StatusItemId_DigitalInput4, ZORV_UniversalStatusBit_DigitalInput4},
        {ZORV_StatusItemId_Enabled, ZORV_UniversalStatusBit_Enabled},
        {ZORV_StatusItemId_EncoderFault, ZORV_UniversalStatusBit_EncoderFault},
        {ZORV_StatusItemId_Error, ZORV_UniversalStatusBit_Error},
        {ZORV_StatusItemId_JoggingClockwise, ZORV_UniversalStatusBit_JoggingClockwise},
        {ZORV_StatusItemId_JoggingCounterclockwise, ZORV_UniversalStatusBit_JoggingCounterclockwise},
        {ZORV_StatusItemId_Homed, ZORV_UniversalStatusBit_Homed},
        {ZORV_StatusItemId_Homing, ZORV_UniversalStatusBit_Homing},
        {ZORV_StatusItemId_Initializing, ZORV_UniversalStatusBit_Initializing},
        {ZORV_StatusItemId_InstrumentError, ZORV_UniversalStatusBit_InstrumentError},
        {ZORV_StatusItemId_Interlock, ZORV_UniversalStatusBit_Interlock},
        {ZORV_StatusItemId_MovingClockwise, ZORV_UniversalStatusBit_MovingClockwise},
        {ZORV_StatusItemId_MovingCounterclockwise, ZORV_UniversalStatusBit_MovingCounterclockwise},
        {ZORV_StatusItemId_Overcurrent, ZORV_UniversalStatusBit_Overcurrent},
        {ZORV_StatusItemId_Overload, ZORV_UniversalStatusBit_Overload},
        {ZORV_StatusItemId_Overtemperature, ZORV_UniversalStatusBit_Overtemperature},
        {ZORV_StatusItemId_PositionError, ZORV_UniversalStatusBit_PositionError},
        {ZORV_StatusItemId_PowerOk, ZORV_UniversalStatusBit_PowerOk},
        {ZORV_StatusItemId_Settled, ZORV_UniversalStatusBit_Settled},
        {ZORV_StatusItemId_Tracking, ZORV_UniversalStatusBit_Tracking},
    };
}

// Three integer items are read by byte offset and width, the bit items by mask from statusBits.
// The widths must equal the field sizes: motorCurrent and velocity take 2 bytes, position takes 4.
// A width of 4 for a 2-byte field would mix bytes of its neighbour into the value.
MotorStatusLayout UniversalStatusStore::Layout() {
    return {
        sizeof(ZORV_UniversalStatus),
        {
            {ZORV_StatusItemId_MotorCurrent, offsetof(ZORV_UniversalStatus, motorCurrent), 2},
            {ZORV_StatusItemId_Position, offsetof(ZORV_UniversalStatus, position), 4},
            {ZORV_StatusItemId_Velocity, offsetof(ZORV_UniversalStatus, velocity), 2},
        },
        offsetof(ZORV_UniversalStatus, statusBits),
        BitItems(),
        ZORV_NotificationId_UniversalStatusChanged,
        StatusNotificationOrder::AfterItemsUnlocked,
    };
}

// Layout() is static because it runs here before the base part of the object exists. `wanted`
// comes from the product and is passed on as it is.
UniversalStatusStore::UniversalStatusStore(std::shared_ptr<IStatusItemStore> itemStore,
                                           const std::vector<ZORV_StatusItemId>& wanted)
    : MotorStatusStore(Layout(), std::move(itemStore), wanted) {}

// For callers that hold raw bytes: `size` goes along so that the base can compare it with the
// record size.
ResultCode UniversalStatusStore::SetStatus(const std::byte* block, std::uint32_t size) {
    return StoreBlock(block, size);
}

// The size comes from the layout, so it follows sizeof(ZORV_UniversalStatus) and needs no constant
// of its own.
std::uint16_t UniversalStatusStore::GetExpectedStatusSize() { return GetRecordSize(); }

ResultCode UniversalStatusStore::GetUniversalStatus(ZORV_UniversalStatus* status) {
    return CopyRecord(reinterpret_cast<std::byte*>(status));
}

// The struct is handed over as its raw bytes without a length, since the type already fixes the
// size.
ResultCode UniversalStatusStore::SetUniversalStatus(const ZORV_UniversalStatus& status) {
    return StoreRecord(reinterpret_cast<const std::byte*>(&status));
}

}  // namespace Corvelin::MotionControl::Devices::Features
