#pragma once

#include "zorv_qv_native_inertial.h"
#include "devices/features/piezoinertialmotor/ipiezoinertialmotorstatussetter.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The latest status of one inertial motor channel. Any thread; the copy
// blocks only on the store's lock.
class IPiezoInertialMotorStatusStore : public IPiezoInertialMotorStatusSetter {
public:
    ~IPiezoInertialMotorStatusStore() override = default;

    // 12 for a null pointer, 22 before the first status, else a copy and 0.
    virtual ResultCode GetPiezoInertialMotorStatus(ZORV_PZIM_Status* status) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
