#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/universalstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The status store of the compact brushless controller: Position, Velocity,
// the hard limits, moving, jogging, Homed, Homing, DigitalInput1 and 2,
// Enabled, Overload, PositionError and PowerOk, created in that order
// (which is the order the device lists them in).
class FeltrAUniversalStatusStore : public Features::UniversalStatusStore {
public:
    // `itemStore` is the device's one status-item store; may be null (then
    // no items).
    explicit FeltrAUniversalStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
