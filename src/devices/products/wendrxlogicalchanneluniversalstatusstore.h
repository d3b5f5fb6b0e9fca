#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/universalstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The status store of a bay of the brushless rack: position, velocity and
// motor current, then limits, motion, homing, tracking and settling, the
// fault bits, the first digital input, power, active, error and enabled,
// created in that order (which is the order the device lists them in).
class WendrXLogicalChannelUniversalStatusStore : public Features::UniversalStatusStore {
public:
    // `itemStore` is the device's one status-item store; may be null (then
    // no items).
    explicit WendrXLogicalChannelUniversalStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
