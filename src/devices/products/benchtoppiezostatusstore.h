#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/piezo/piezostatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The piezo status store of the benchtop piezo channels (the rack's bays
// and the single-channel controller): items Active, ActuatorConnected,
// ClosedLoopPositionControl, DigitalInput1 to 8, Enabled,
// ExternalStrainGaugeConnected, OutputVoltage, Position, Zeroed and Zeroing,
// created in that order.
class BenchtopPiezoStatusStore : public Features::Piezo::PiezoStatusStore {
public:
    // `itemStore` may be null (then no items).
    explicit BenchtopPiezoStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
