/*
 * Fixes the status items of a benchtop stepper channel to the base class's channel list and passes
 * them to that base with the store.
 */
#include "devices/products/quorrxlogicalchannelstepperstatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

// Static, so the constructor can call it for a base argument before the object exists.
std::vector<ZORV_StatusItemId> QuorrXLogicalChannelStepperStatusStore::StatusItems() { return StepperStatusStore::ChannelItems(); }

QuorrXLogicalChannelStepperStatusStore::QuorrXLogicalChannelStepperStatusStore(
    std::shared_ptr<Features::IStatusItemStore> itemStore)
    : StepperStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
