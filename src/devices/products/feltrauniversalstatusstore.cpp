/*
 * Fixes which sixteen status items this controller has and hands that list, with the shared item
 * store, to the UniversalStatusStore base, which does the remaining work.
 */
#include "devices/products/feltrauniversalstatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

std::vector<ZORV_StatusItemId> FeltrAUniversalStatusStore::StatusItems() {
    // The order counts: the base receives the list as written, so moving an entry changes the
    // order the items are created in.
    return {
        ZORV_StatusItemId_Position,
        ZORV_StatusItemId_Velocity,
        ZORV_StatusItemId_ClockwiseHardLimit,
        ZORV_StatusItemId_CounterclockwiseHardLimit,
        ZORV_StatusItemId_MovingClockwise,
        ZORV_StatusItemId_MovingCounterclockwise,
        ZORV_StatusItemId_JoggingClockwise,
        ZORV_StatusItemId_JoggingCounterclockwise,
        ZORV_StatusItemId_Homed,
        ZORV_StatusItemId_Homing,
        ZORV_StatusItemId_DigitalInput1,
        ZORV_StatusItemId_DigitalInput2,
        ZORV_StatusItemId_Enabled,
        ZORV_StatusItemId_Overload,
        ZORV_StatusItemId_PositionError,
        ZORV_StatusItemId_PowerOk,
    };
}

// StatusItems() is static, so it can be called here before the base or this object exists.
FeltrAUniversalStatusStore::FeltrAUniversalStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore)
    : UniversalStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
