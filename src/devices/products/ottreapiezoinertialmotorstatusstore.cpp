/*
 * Supplies the item list of the inertial motor status store and passes it, with the item store, to
 * the base class.
 */
#include "devices/products/ottreapiezoinertialmotorstatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

std::vector<ZORV_StatusItemId> OttreAPiezoInertialMotorStatusStore::StatusItems() {
    // 22 has no enumerator name: the status record's second counter.
    constexpr ZORV_StatusItemId secondCounter = 22;
    // Fourteen entries, whose order is the creation order: position and second counter, closed
    // loop, four directions, then seven states from Connected to Error.
    return {
        ZORV_StatusItemId_Position,          secondCounter,
        ZORV_StatusItemId_ClosedLoopPositionControl,
        ZORV_StatusItemId_MovingClockwise,   ZORV_StatusItemId_JoggingClockwise,
        ZORV_StatusItemId_MovingCounterclockwise, ZORV_StatusItemId_JoggingCounterclockwise,
        ZORV_StatusItemId_Connected,         ZORV_StatusItemId_Enabled,
        ZORV_StatusItemId_Overcurrent,       ZORV_StatusItemId_Overtemperature,
        ZORV_StatusItemId_PowerOk,           ZORV_StatusItemId_Active,
        ZORV_StatusItemId_Error,
    };
}

// The list can be built ahead of the base because StatusItems() needs no object.
OttreAPiezoInertialMotorStatusStore::OttreAPiezoInertialMotorStatusStore(
    std::shared_ptr<Features::IStatusItemStore> itemStore)
    : PiezoInertialMotorStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
