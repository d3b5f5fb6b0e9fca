#pragma once

#include <memory>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The inertial status store of the compact inertial stage controllers (the
// single-axis one, and each axis of the three-axis one): every item the
// inertial status record carries, the stage's limits, homing and pulse
// acquisition among them, 23 in all, created in StatusItems() order.
class ZubrAPiezoInertialMotorStatusStore : public Features::PiezoInertialMotor::PiezoInertialMotorStatusStore {
public:
    // `itemStore` may be null (then no items).
    explicit ZubrAPiezoInertialMotorStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore);

    static std::vector<ZORV_StatusItemId> StatusItems();
};

}  // namespace Corvelin::MotionControl::Devices::Products
