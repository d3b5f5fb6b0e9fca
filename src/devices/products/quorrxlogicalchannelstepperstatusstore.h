#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/stepperstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The status store of every benchtop stepper channel (both rack bay
// generations and both single-channel controllers): Position, EncoderCounter,
// the two hard limits, moving and jogging each way, Homing, Homed, Enabled
// and DigitalInput1 and 2, created in that order when the feature set is
// built, so they lead the device's item list.
class QuorrXLogicalChannelStepperStatusStore : public Features::StepperStatusStore {
public:
    // `itemStore` is the device's one status-item store; may be null (then
    // no items).
    explicit QuorrXLogicalChannelStepperStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
