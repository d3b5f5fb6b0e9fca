#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/stepperstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The stepper status store of both compact stepper generations: items
// Position, EncoderCounter, the two hard limits, the four moving and jogging
// directions, Homing, Homed, Enabled and the two digital inputs, created in
// that order. No velocity, current, soft-limit, error or power items.
class GantrStepperStatusStore : public Features::StepperStatusStore {
public:
    // `itemStore` may be null (then no items).
    explicit GantrStepperStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
