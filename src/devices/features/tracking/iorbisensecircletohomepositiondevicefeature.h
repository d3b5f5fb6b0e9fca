#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Tells the controller to move its circle to the circle home position.
//
// Called on application threads; writes one packet and does not block.
class IOrbisenseCircleToHomePositionDeviceFeature {
public:
    virtual ~IOrbisenseCircleToHomePositionDeviceFeature() = default;

    // 10 before the device has bound the feature, 5 when the device has no
    // address, else the stream's write result.
    virtual ResultCode OrbisenseCircleToHomePosition() = 0;
};

using IGetOrbisenseCircleToHomePositionDeviceFeature = IGetFeature<IOrbisenseCircleToHomePositionDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
