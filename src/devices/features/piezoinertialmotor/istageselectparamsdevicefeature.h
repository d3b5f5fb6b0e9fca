#pragma once

#include "zorv_qv_native_inertial.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Tells a compact inertial motor unit which stage family is attached. Write
// only: the controller is never asked. Application threads; blocks only
// while it writes.
class IStageSelectParamsDeviceFeature {
public:
    virtual ~IStageSelectParamsDeviceFeature() = default;

    // Sends the record as given and caches it as sent; 19 before the device
    // is connected, else the send's failure.
    virtual ResultCode SetStageSelectParams(const ZORV_PZIM_StageSelectParams& params) = 0;
};

using IGetStageSelectParamsDeviceFeature = IGetFeature<IStageSelectParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
