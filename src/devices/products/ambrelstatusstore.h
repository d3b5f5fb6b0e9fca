#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/stepperstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The status store of the integrated linear stage: Position, EncoderCounter,
// the two hard limits, moving, jogging, Homing, Homed, Enabled and the two
// digital inputs, created in that order (the stepper store's own, which is
// the order the device lists them in).
class AmbrelStatusStore : public Features::StepperStatusStore {
public:
    // `itemStore` is the device's one status-item store; may be null (then
    // no items).
    explicit AmbrelStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
