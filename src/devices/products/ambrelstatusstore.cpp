#include "devices/products/ambrelstatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

std::vector<ZORV_StatusItemId> AmbrelStatusStore::StatusItems() {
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

AmbrelStatusStore::AmbrelStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore)
    : StepperStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
