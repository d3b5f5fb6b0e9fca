/*
 * Fixes which status items a compact piezo controller has and in what order, then hands that list
 * and the device's item store to the generic piezo status store.
 */
#include "devices/products/caskeapiezostatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

std::vector<ZORV_StatusItemId> CaskeAPiezoStatusStore::StatusItems() {
    return {
        ZORV_StatusItemId_Position,
        ZORV_StatusItemId_OutputVoltage,
        ZORV_StatusItemId_Zeroed,
        ZORV_StatusItemId_Zeroing,
        ZORV_StatusItemId_DigitalInput1,
        ZORV_StatusItemId_DigitalInput2,
        ZORV_StatusItemId_Active,
        ZORV_StatusItemId_ActuatorConnected,
        ZORV_StatusItemId_ClosedLoopPositionControl,
        ZORV_StatusItemId_Enabled,
        ZORV_StatusItemId_ExternalStrainGaugeConnected,
    };
}

// StatusItems() is static, so it can be called here, before the base object exists.
CaskeAPiezoStatusStore::CaskeAPiezoStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore)
    : PiezoStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
