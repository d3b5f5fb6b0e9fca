/*
 * Gives the inertial status store the fixed list of status items it works with; the constructor
 * passes that list and the item store to the base.
 */
#include "devices/products/zubrapiezoinertialmotorstatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

std::vector<ZORV_StatusItemId> ZubrAPiezoInertialMotorStatusStore::StatusItems() {
    // These have no enumerator names: the record's second counter, the
    // pulse acquisition's running and finished bits, and two bits whose
    // meaning the controller does not document.
    constexpr ZORV_StatusItemId secondCounter = 22;
    // Ids do not follow list order: running is 66 and finished 65, yet running is listed first.
    constexpr ZORV_StatusItemId pulseAcquisitionRunning = 66;
    constexpr ZORV_StatusItemId pulseAcquisitionFinished = 65;
    // The names give bit numbers, the values item ids: bit 26 has id 64, bit 27 has id 67.
    constexpr ZORV_StatusItemId bit26 = 64;
    constexpr ZORV_StatusItemId bit27 = 67;
    // The position in this list sets the creation order, so an entry inserted in the middle shifts
    // all those after it.
    return {
        ZORV_StatusItemId_Position,
        secondCounter,
        ZORV_StatusItemId_CounterclockwiseHardLimit,
        ZORV_StatusItemId_ClockwiseHardLimit,
        ZORV_StatusItemId_MovingClockwise,
        ZORV_StatusItemId_JoggingClockwise,
        ZORV_StatusItemId_MovingCounterclockwise,
        ZORV_StatusItemId_JoggingCounterclockwise,
        ZORV_StatusItemId_Connected,
        ZORV_StatusItemId_Homing,
        ZORV_StatusItemId_Homed,
        ZORV_StatusItemId_ClosedLoopPositionControl,
        ZORV_StatusItemId_Enabled,
        ZORV_StatusItemId_DigitalInput1,
        pulseAcquisitionRunning,
        pulseAcquisitionFinished,
        ZORV_StatusItemId_Overcurrent,
        ZORV_StatusItemId_Overtemperature,
        bit26,
        bit27,
        ZORV_StatusItemId_PowerOk,
        ZORV_StatusItemId_Active,
        ZORV_StatusItemId_Error,
    };
}

// StatusItems() is static and so can run before the base is constructed.
ZubrAPiezoInertialMotorStatusStore::ZubrAPiezoInertialMotorStatusStore(
    std::shared_ptr<Features::IStatusItemStore> itemStore)
    : PiezoInertialMotorStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
