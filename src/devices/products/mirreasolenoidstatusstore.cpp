/*
 * Supplies one solenoid product's fixed list of status item ids to the shared SolenoidStatusStore
 * base, which does the rest; nothing is added to the base but this list.
 */
#include "devices/products/mirreasolenoidstatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

std::vector<ZORV_StatusItemId> MirreASolenoidStatusStore::StatusItems() {
    return {
        ZORV_StatusItemId_SolenoidOutputOn, ZORV_StatusItemId_Interlock, ZORV_StatusItemId_DigitalInput1,
        ZORV_StatusItemId_DigitalInput2,    ZORV_StatusItemId_Active,    ZORV_StatusItemId_Connected,
        ZORV_StatusItemId_Enabled,          ZORV_StatusItemId_Error,     ZORV_StatusItemId_PowerOk,
        ZORV_StatusItemId_SolenoidFlag13,
    };
}

// StatusItems is static, so calling it before the base is constructed touches no unbuilt object.
MirreASolenoidStatusStore::MirreASolenoidStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore)
    : SolenoidStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
