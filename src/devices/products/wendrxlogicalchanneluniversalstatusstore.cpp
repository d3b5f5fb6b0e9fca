/*
 * Sets up the status store of a bay by giving the general universal status store a fixed list of
 * status items and the item store to work with. Nothing else is specialised here, so the list is
 * what sets a bay apart.
 */
#include "devices/products/wendrxlogicalchanneluniversalstatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

// Runs as an argument to the base constructor, before the base exists, so it must not depend on
// the state of the object.
std::vector<ZORV_StatusItemId> WendrXLogicalChannelUniversalStatusStore::StatusItems() {
    return {
        ZORV_StatusItemId_Position,
        ZORV_StatusItemId_Velocity,
        ZORV_StatusItemId_MotorCurrent,
        ZORV_StatusItemId_ClockwiseHardLimit,
        ZORV_StatusItemId_CounterclockwiseHardLimit,
        ZORV_StatusItemId_MovingClockwise,
        ZORV_StatusItemId_MovingCounterclockwise,
        ZORV_StatusItemId_JoggingClockwise,
        ZORV_StatusItemId_JoggingCounterclockwise,
        ZORV_StatusItemId_Connected,
        ZORV_StatusItemId_Homing,
        ZORV_StatusItemId_Homed,
        ZORV_StatusItemId_Initializing,
        ZORV_StatusItemId_Tracking,
        ZORV_StatusItemId_Settled,
        ZORV_StatusItemId_PositionError,
        ZORV_StatusItemId_Interlock,
        ZORV_StatusItemId_Overtemperature,
        ZORV_StatusItemId_BusVoltageFault,
        ZORV_StatusItemId_CommutationError,
        ZORV_StatusItemId_DigitalInput1,
        ZORV_StatusItemId_Overload,
        ZORV_StatusItemId_Overcurrent,
        ZORV_StatusItemId_BusCurrentFault,
        ZORV_StatusItemId_PowerOk,
        ZORV_StatusItemId_Active,
        ZORV_StatusItemId_Error,
        ZORV_StatusItemId_Enabled,
    };
}

// Ownership of the item store is shared: the pointer taken by value is moved on to the base.
WendrXLogicalChannelUniversalStatusStore::WendrXLogicalChannelUniversalStatusStore(
    std::shared_ptr<Features::IStatusItemStore> itemStore)
    : UniversalStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
