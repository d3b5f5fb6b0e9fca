/*
 * Describes the stepper record to the generic motor status store and gives it a typed front.
 * Layout tells the base where each item lies in the record; the base then stores, compares and
 * copies records as plain bytes. Records enter as a sized block through SetStatus or as a struct
 * through SetStepperStatus, and leave through GetStepperStatus.
 */
#include "devices/features/framework/stepperstatusstore.h"

#include <cstddef>
#include <utility>

namespace Corvelin::MotionControl::Devices::Features {

// Integer items are given as item, byte offset and width in bytes; bit items as item and mask
// within the statusBits field. Offsets and size come from the struct itself, so they follow a
// change of its fields, but the widths are written by hand and must be kept equal to the field
// sizes.
MotorStatusLayout StepperStatusStore::Layout() {
    return {
        sizeof(ZORV_StepperStatus),
        {
            {ZORV_StatusItemId_EncoderCounter, offsetof(ZORV_StepperStatus, encoderCount), 4},
            {ZORV_StatusItemId_Position, offsetof(ZORV_StepperStatus, position), 4},
        },
        offsetof(ZORV_StepperStatus, statusBits),
        {
            {ZORV_StatusItemId_CounterclockwiseHardLimit, ZORV_StepperStatusBit_CounterclockwiseHardLimit},
            {ZORV_StatusItemId_ClockwiseHardLimit, ZORV_StepperStatusBit_ClockwiseHardLimit},
            {ZORV_StatusItemId_MovingClockwise, ZORV_StepperStatusBit_MovingClockwise},
            {ZORV_StatusItemId_JoggingClockwise, ZORV_StepperStatusBit_JoggingClockwise},
            {ZORV_StatusItemId_MovingCounterclockwise, ZORV_StepperStatusBit_MovingCounterclockwise},
            {ZORV_StatusItemId_JoggingCounterclockwise, ZORV_StepperStatusBit_JoggingCounterclockwise},
            {ZORV_StatusItemId_Homing, ZORV_StepperStatusBit_Homing},
            {ZORV_StatusItemId_Homed, ZORV_StepperStatusBit_Homed},
            {ZORV_StatusItemId_Enabled, ZORV_StepperStatusBit_Enabled},
            {ZORV_StatusItemId_DigitalInput1, ZORV_StepperStatusBit_DigitalInput1},
            {ZORV_StatusItemId_DigitalInput2, ZORV_StepperStatusBit_DigitalInput2},
        },
        ZORV_NotificationId_StepperStatusChanged,
        StatusNotificationOrder::AfterItemsUnlocked,
    };
}

// Layout() has to be static: it is called here before the base part of the object exists.
StepperStatusStore::StepperStatusStore(std::shared_ptr<IStatusItemStore> itemStore,
                                       const std::vector<ZORV_StatusItemId>& wanted)
    : MotorStatusStore(Layout(), std::move(itemStore), wanted) {}

// The block must have the byte layout of ZORV_StepperStatus, since the offsets in Layout() are
// applied to it.
ResultCode StepperStatusStore::SetStatus(const std::byte* block, std::uint32_t size) { return StoreBlock(block, size); }

std::uint16_t StepperStatusStore::GetExpectedStatusSize() { return GetRecordSize(); }

ResultCode StepperStatusStore::GetStepperStatus(ZORV_StepperStatus* status) {
    return CopyRecord(reinterpret_cast<std::byte*>(status));
}

// Takes no size, unlike SetStatus: the type already fixes it.
ResultCode StepperStatusStore::SetStepperStatus(const ZORV_StepperStatus& status) {
    return StoreRecord(reinterpret_cast<const std::byte*>(&status));
}

// Two integer items and eleven bit items, the same thirteen as in Layout() though in another
// order. An item added to one list usually needs its entry in the other.
std::vector<ZORV_StatusItemId> StepperStatusStore::ChannelItems() {
    return {
        ZORV_StatusItemId_Position,
        ZORV_StatusItemId_EncoderCounter,
        ZORV_StatusItemId_CounterclockwiseHardLimit,
        ZORV_StatusItemId_ClockwiseHardLimit,
        ZORV_StatusItemId_MovingClockwise,
        ZORV_StatusItemId_JoggingClockwise,
        ZORV_StatusItemId_MovingCounterclockwise,
        ZORV_StatusItemId_JoggingCounterclockwise,
        ZORV_StatusItemId_Homing,
        ZORV_StatusItemId_Homed,
        ZORV_StatusItemId_Enabled,
        ZORV_StatusItemId_DigitalInput1,
        ZORV_StatusItemId_DigitalInput2,
    };
}

}  // namespace Corvelin::MotionControl::Devices::Features
