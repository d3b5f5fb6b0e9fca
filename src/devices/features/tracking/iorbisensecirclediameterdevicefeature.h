#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Sends the controller a circle diameter (tracking device units); nothing is
// kept and no answer awaited.
//
// Called on application threads; writes one packet and does not block.
class IOrbisenseCircleDiameterDeviceFeature {
public:
    virtual ~IOrbisenseCircleDiameterDeviceFeature() = default;

    // 19 before the device has bound the feature, 5 when the device has no
    // address, else the stream's write result.
    virtual ResultCode SetOrbisenseCircleDiameter(const std::uint16_t& diameter) = 0;
};

using IGetOrbisenseCircleDiameterDeviceFeature = IGetFeature<IOrbisenseCircleDiameterDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
