#pragma once

#include <memory>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The inertial status store of the compact inertial motor controllers (the
// single-channel one, and each axis of the four-channel one): items 51
// (position), 22 (the second counter), ClosedLoopPositionControl, the four
// moving and jogging directions, Connected, Enabled, Overcurrent,
// Overtemperature, PowerOk, Active and Error, created in that order. The
// limit, homing, digital-input and pulse-acquisition bits are carried but
// make no items.
class OttreAPiezoInertialMotorStatusStore : public Features::PiezoInertialMotor::PiezoInertialMotorStatusStore {
public:
    // `itemStore` may be null (then no items).
    explicit OttreAPiezoInertialMotorStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
