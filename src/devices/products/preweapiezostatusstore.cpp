/*
 * Supplies the list of status items this controller reports and passes it, with the item store, to
 * the general piezo status store, which does the rest.
 */
#include "devices/products/preweapiezostatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

// The order matters: items are created in this sequence, so inserting or moving an entry shifts
// the ones after it in the device's list.
std::vector<ZORV_StatusItemId> PreweAPiezoStatusStore::StatusItems() {
    return {
        ZORV_StatusItemId_Position,
        ZORV_StatusItemId_OutputVoltage,
        ZORV_StatusItemId_Zeroed,
        ZORV_StatusItemId_Zeroing,
        ZORV_StatusItemId_DigitalInput1,
        ZORV_StatusItemId_DigitalInput2,
        ZORV_StatusItemId_DigitalInput3,
        ZORV_StatusItemId_DigitalInput4,
        ZORV_StatusItemId_Active,
        ZORV_StatusItemId_ActuatorConnected,
        ZORV_StatusItemId_ClosedLoopPositionControl,
        ZORV_StatusItemId_Enabled,
        ZORV_StatusItemId_ExternalStrainGaugeConnected,
        ZORV_StatusItemId_Overtemperature,
        ZORV_StatusItemId_PositionUnderTravel,
        ZORV_StatusItemId_PositionOverTravel,
        ZORV_StatusItemId_PowerOk,
        ZORV_StatusItemId_Error,
    };
}

// StatusItems is static, so it can be called here before the base class is constructed.
PreweAPiezoStatusStore::PreweAPiezoStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore)
    : PiezoStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
