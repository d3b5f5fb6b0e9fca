/*
 * Gives the integrated linear stage the stepper store's own channel items, which the constructor
 * passes to the base class unchanged.
 */
#include "devices/products/ambrelstatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

std::vector<ZORV_StatusItemId> AmbrelStatusStore::StatusItems() { return StepperStatusStore::ChannelItems(); }

AmbrelStatusStore::AmbrelStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore)
    : StepperStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
