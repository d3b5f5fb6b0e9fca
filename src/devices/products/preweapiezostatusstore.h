#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/piezo/piezostatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The piezo status store of the compact piezo controller with strain-gauge
// reader: items Position, OutputVoltage, Zeroed, Zeroing, DigitalInput1 to
// 4, Active, ActuatorConnected, ClosedLoopPositionControl, Enabled,
// ExternalStrainGaugeConnected, Overtemperature, PositionUnderTravel,
// PositionOverTravel, PowerOk and Error, created in that order.
class PreweAPiezoStatusStore : public Features::Piezo::PiezoStatusStore {
public:
    // `itemStore` may be null (then no items).
    explicit PreweAPiezoStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
