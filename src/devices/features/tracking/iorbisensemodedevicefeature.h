#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The operating mode of the beam-tracking controller: piezo, latch, or
// tracking on both axes or one.
//
// Called on application threads; Get blocks up to its wait. The out-pointer
// is the caller's and is written only during the call.
class IOrbisenseModeDeviceFeature {
public:
    virtual ~IOrbisenseModeDeviceFeature() = default;

    // 19 before the device has bound the feature. Unless `mode` is given
    // with a wait of 0, asks the controller and waits up to `wait` (4 when
    // no answer comes); a null `mode` then returns 0, else the cached mode
    // is copied (22 when nothing is cached).
    virtual ResultCode GetOrbisenseMode(ZORV_PZ_OrbisenseMode* mode, std::chrono::milliseconds wait) = 0;
    // Sends the mode without waiting and caches the pair the controller will
    // report for it (a mode outside 1-5 is sent and leaves the cache as it
    // was). 19 before the device has bound the feature, else the send's code.
    virtual ResultCode SetOrbisenseMode(ZORV_PZ_SetOrbisenseModeType mode) = 0;
};

using IGetOrbisenseModeDeviceFeature = IGetFeature<IOrbisenseModeDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
