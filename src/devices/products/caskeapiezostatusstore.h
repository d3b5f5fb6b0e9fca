#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/piezo/piezostatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The piezo status store of the compact piezo controller: items Position,
// OutputVoltage, Zeroed, Zeroing, DigitalInput1, DigitalInput2, Active,
// ActuatorConnected, ClosedLoopPositionControl, Enabled and
// ExternalStrainGaugeConnected, created in that order.
class CaskeAPiezoStatusStore : public Features::Piezo::PiezoStatusStore {
public:
    // `itemStore` may be null (then no items).
    explicit CaskeAPiezoStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
