/*
 * Describes the solenoid status record to the generic motor status store and gives typed access to
 * it. Layout says how long the record is, where its status bits lie and which item follows which
 * bit; the base constructor receives that description once. The typed and the raw setter both end
 * in the base, which holds the latest record, so this class has no data of its own.
 */
#include "devices/features/solenoid/solenoidstatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Features {

// Static because the constructor calls it to build the base's argument, before any member function
// could be used on the object. Each pair ties a status item to the mask of its bit in
// `statusBits`. A new bit needs a new pair here, or no item will follow it.
MotorStatusLayout SolenoidStatusStore::Layout() {
    return {
        sizeof(ZORV_SolenoidStatus),
        {},
        offsetof(ZORV_SolenoidStatus, statusBits),
        {
            {ZORV_StatusItemId_SolenoidOutputOn, ZORV_SolenoidStatusBit_OutputOn},
            {ZORV_StatusItemId_CounterclockwiseHardLimit, ZORV_SolenoidStatusBit_CounterclockwiseHardLimit},
            {ZORV_StatusItemId_CounterclockwiseSoftLimit, ZORV_SolenoidStatusBit_CounterclockwiseSoftLimit},
            {ZORV_StatusItemId_MovingClockwise, ZORV_SolenoidStatusBit_MovingClockwise},
            {ZORV_StatusItemId_MovingCounterclockwise, ZORV_SolenoidStatusBit_MovingCounterclockwise},
            {ZORV_StatusItemId_JoggingClockwise, ZORV_SolenoidStatusBit_JoggingClockwise},
            {ZORV_StatusItemId_JoggingCounterclockwise, ZORV_SolenoidStatusBit_JoggingCounterclockwise},
            {ZORV_StatusItemId_Connected, ZORV_SolenoidStatusBit_Connected},
            {ZORV_StatusItemId_Homing, ZORV_SolenoidStatusBit_Homing},
            {ZORV_StatusItemId_Homed, ZORV_SolenoidStatusBit_Homed},
            {ZORV_StatusItemId_Interlock, ZORV_SolenoidStatusBit_Interlock},
            {ZORV_StatusItemId_SolenoidFlag13, ZORV_SolenoidStatusBit_Flag13},
            {ZORV_StatusItemId_DigitalInput1, ZORV_SolenoidStatusBit_DigitalInput1},
            {ZORV_StatusItemId_DigitalInput2, ZORV_SolenoidStatusBit_DigitalInput2},
            {ZORV_StatusItemId_DigitalInput3, ZORV_SolenoidStatusBit_DigitalInput3},
            {ZORV_StatusItemId_DigitalInput4, ZORV_SolenoidStatusBit_DigitalInput4},
            {ZORV_StatusItemId_DigitalInput5, ZORV_SolenoidStatusBit_DigitalInput5},
            {ZORV_StatusItemId_DigitalInput6, ZORV_SolenoidStatusBit_DigitalInput6},
            {ZORV_StatusItemId_PowerOk, ZORV_SolenoidStatusBit_PowerOk},
            {ZORV_StatusItemId_Active, ZORV_SolenoidStatusBit_Active},
            {ZORV_StatusItemId_Error, ZORV_SolenoidStatusBit_Error},
            {ZORV_StatusItemId_Enabled, ZORV_SolenoidStatusBit_Enabled},
        },
        ZORV_NotificationId_UniversalStatusChanged,
        StatusNotificationOrder::AfterItemsUnlocked,
    };
}

SolenoidStatusStore::SolenoidStatusStore(std::shared_ptr<IStatusItemStore> itemStore,
                                         const std::vector<ZORV_StatusItemId>& wanted)
    : MotorStatusStore(Layout(), std::move(itemStore), wanted) {}

// Raw entry for blocks whose length is known only at run time, hence the size that goes along to
// the base.
ResultCode SolenoidStatusStore::SetStatus(const std::byte* block, std::uint32_t size) {
    return StoreBlock(block, size);
}

// Comes from the record size given in Layout, so the two cannot drift apart.
std::uint16_t SolenoidStatusStore::GetExpectedStatusSize() { return GetRecordSize(); }

ResultCode SolenoidStatusStore::GetSolenoidStatus(ZORV_SolenoidStatus* status) {
    return CopyRecord(reinterpret_cast<std::byte*>(status));
}

// No size is passed, as the parameter's type already fixes it; the base sees the record as plain
// bytes.
ResultCode SolenoidStatusStore::SetSolenoidStatus(const ZORV_SolenoidStatus& status) {
    return StoreRecord(reinterpret_cast<const std::byte*>(&status));
}

}  // namespace Corvelin::MotionControl::Devices::Features
