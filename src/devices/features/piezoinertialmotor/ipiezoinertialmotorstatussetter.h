#pragma once

#include "zorv_qv_native_inertial.h"
#include "devices/features/framework/istatussetter.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The channel's status store as the status and move features write it: a
// whole record, or (IStatusSetter) the 12 record bytes of a status block.
// Called on the stream's reader thread; blocks only on the store's lock and
// the notifications it raises.
class IPiezoInertialMotorStatusSetter : public IStatusSetter {
public:
    ~IPiezoInertialMotorStatusSetter() override = default;

    // 0; a record equal to the latest changes nothing.
    virtual ResultCode SetPiezoInertialMotorStatus(const ZORV_PZIM_Status& status) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
