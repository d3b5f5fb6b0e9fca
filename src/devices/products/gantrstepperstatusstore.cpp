/*
 * Gives the StepperStatusStore base its own ChannelItems() list unchanged, so a change to that
 * list reaches both stepper generations.
 */
#include "devices/products/gantrstepperstatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

std::vector<ZORV_StatusItemId> GantrStepperStatusStore::StatusItems() { return StepperStatusStore::ChannelItems(); }

// The list comes from a static method, callable before the base is constructed.
GantrStepperStatusStore::GantrStepperStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore)
    : StepperStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
