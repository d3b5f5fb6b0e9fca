#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Asks the controller to save its tracking parameters in its own memory.
//
// Called on application threads; writes one packet and does not block.
class IOrbisenseEEPROMParamsDeviceFeature {
public:
    virtual ~IOrbisenseEEPROMParamsDeviceFeature() = default;

    // Sends the record's 4 bytes as they are. 19 before the device has
    // bound the feature, 5 when the device has no address, else the
    // stream's write result.
    virtual ResultCode SetOrbisenseEEPROMParams(const ZORV_PZ_OrbisenseEEPROMParams& params) = 0;
};

using IGetOrbisenseEEPROMParamsDeviceFeature = IGetFeature<IOrbisenseEEPROMParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
