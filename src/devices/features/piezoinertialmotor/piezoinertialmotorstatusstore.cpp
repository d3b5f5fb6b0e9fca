/*
 * Describes the inertial motor's status record to the shared status store as a table, and gives
 * typed and raw access to that record. The constructor hands the table to the base, which compares
 * each incoming record with the latest one and drives the items from the differences. A record
 * enters as raw bytes or as a struct and is read back as a struct. All these paths work on the one
 * record the base keeps, so the code here holds no state.
 */
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace {

// Items the status bits drive that have no enumerator name.
constexpr auto InertialReservedItem64 = static_cast<ZORV_StatusItemId>(64);
// The acquired state has the lower id, yet Layout lists the acquiring bit (66) before it: the ids
// do not give the order in which items are examined.
constexpr auto InertialPulseParamsAcquiredItem = static_cast<ZORV_StatusItemId>(65);
constexpr auto InertialPulseParamsAcquiringItem = static_cast<ZORV_StatusItemId>(66);
constexpr auto InertialReservedItem67 = static_cast<ZORV_StatusItemId>(67);

}  // namespace

// A value entry gives an item, its byte offset and its length; a bit entry pairs an item with one
// bit of the status word. If only the position differs from the latest record, the 4 bytes at its
// offset mark the Position item as changed and the bit items stay as they are.
MotorStatusLayout PiezoInertialMotorStatusStore::Layout() {
    return {
        sizeof(ZORV_PZIM_Status),
        {
            {ZORV_StatusItemId_EncoderCounter, offsetof(ZORV_PZIM_Status, counter), 4},
            {ZORV_StatusItemId_Position, offsetof(ZORV_PZIM_Status, position), 4},
        },
        offsetof(ZORV_PZIM_Status, statusBits),
        {
            {ZORV_StatusItemId_ClockwiseHardLimit, ZORV_PZIM_StatusBit_ClockwiseHardLimit},
            {ZORV_StatusItemId_CounterclockwiseHardLimit, ZORV_PZIM_StatusBit_CounterclockwiseHardLimit},
            {ZORV_StatusItemId_MovingClockwise, ZORV_PZIM_StatusBit_MovingClockwise},
            {ZORV_StatusItemId_MovingCounterclockwise, ZORV_PZIM_StatusBit_MovingCounterclockwise},
            {ZORV_StatusItemId_JoggingClockwise, ZORV_PZIM_StatusBit_JoggingClockwise},
            {ZORV_StatusItemId_JoggingCounterclockwise, ZORV_PZIM_StatusBit_JoggingCounterclockwise},
            {ZORV_StatusItemId_Connected, ZORV_PZIM_StatusBit_Connected},
            {ZORV_StatusItemId_Homing, ZORV_PZIM_StatusBit_Homing},
            {ZORV_StatusItemId_Homed, ZORV_PZIM_StatusBit_Homed},
            {ZORV_StatusItemId_ClosedLoopPositionControl, ZORV_PZIM_StatusBit_ClosedLoopPositionControl},
            {ZORV_StatusItemId_DigitalInput1, ZORV_PZIM_StatusBit_DigitalInput1},
            {InertialPulseParamsAcquiringItem, ZORV_PZIM_StatusBit_PulseParamsAcquiring},
            {InertialPulseParamsAcquiredItem, ZORV_PZIM_StatusBit_PulseParamsAcquired},
            {ZORV_StatusItemId_Overcurrent, ZORV_PZIM_StatusBit_Overcurrent},
            {ZORV_StatusItemId_Overtemperature, ZORV_PZIM_StatusBit_Overtemperature},
            {InertialReservedItem64, ZORV_PZIM_StatusBit_Reserved26},
            {InertialReservedItem67, ZORV_PZIM_StatusBit_Reserved27},
            {ZORV_StatusItemId_PowerOk, ZORV_PZIM_StatusBit_PowerOk},
            {ZORV_StatusItemId_Active, ZORV_PZIM_StatusBit_Active},
            {ZORV_StatusItemId_Error, ZORV_PZIM_StatusBit_Error},
            {ZORV_StatusItemId_Enabled, ZORV_PZIM_StatusBit_Enabled},
        },
        ZORV_NotificationId_PiezoInertialMotorStatusChanged,
        StatusNotificationOrder::AfterItemsUnlocked,
    };
}

// Layout is static, so it can be called before the base exists; the base needs it to be built.
PiezoInertialMotorStatusStore::PiezoInertialMotorStatusStore(std::shared_ptr<IStatusItemStore> itemStore,
                                                             const std::vector<ZORV_StatusItemId>& wanted)
    : MotorStatusStore(Layout(), std::move(itemStore), wanted) {}

// The size travels with the raw bytes and is checked against the record: 12 is taken, 14 gives 5.
ResultCode PiezoInertialMotorStatusStore::SetStatus(const std::byte* block, std::uint32_t size) {
    return StoreBlock(block, size);
}

std::uint16_t PiezoInertialMotorStatusStore::GetExpectedStatusSize() { return GetRecordSize(); }

// The struct's type fixes the size, so none is passed for checking.
ResultCode PiezoInertialMotorStatusStore::SetPiezoInertialMotorStatus(const ZORV_PZIM_Status& status) {
    return StoreRecord(reinterpret_cast<const std::byte*>(&status));
}

ResultCode PiezoInertialMotorStatusStore::GetPiezoInertialMotorStatus(ZORV_PZIM_Status* status) {
    return CopyRecord(reinterpret_cast<std::byte*>(status));
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
