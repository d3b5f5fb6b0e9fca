#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/solenoid/solenoidstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The solenoid status store of the compact solenoid controller: items 68
// (output on), Interlock, DigitalInput1, DigitalInput2, Active, Connected,
// Enabled, Error, PowerOk and 70, created in that order.
class MirreASolenoidStatusStore : public Features::SolenoidStatusStore {
public:
    // `itemStore` may be null (then no items).
    explicit MirreASolenoidStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
