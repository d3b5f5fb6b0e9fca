#pragma once

#include <chrono>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The I/O settings of a tracking controller in the bit-packed form of the
// older compact tracking controllers.
//
// Called on application threads and the thread that opens the device, never
// the stream's reader (Get waits for what that thread receives); Get blocks
// up to its wait, Set does not wait for the controller. The out-pointer is
// the caller's and is written only during the call.
class IOrbisenseUlvaroIoSettingsDeviceFeature {
public:
    virtual ~IOrbisenseUlvaroIoSettingsDeviceFeature() = default;

    // With `settings` and no wait, the cached value (22 while none is cached);
    // otherwise asks the controller and waits up to `wait` (4 when it
    // passes), then copies the cache when `settings` is given. 19 before the
    // feature is bound.
    virtual ResultCode GetOrbisenseUlvaroIoSettings(ZORV_PZ_OrbisenseUlvaroIoSettings* settings,
                                                    std::chrono::milliseconds wait) = 0;
    // Packs the record into the controller's bits and sends it without
    // waiting, then caches the record as given. 19 before the feature is
    // bound; 3 (DeviceNotSupported) for a selector value the controller
    // variant lacks, nothing sent; a failed send's code; the cache is left as
    // it was on every failure.
    virtual ResultCode SetOrbisenseUlvaroIoSettings(const ZORV_PZ_OrbisenseUlvaroIoSettings& settings) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetOrbisenseUlvaroIoSettingsDeviceFeature = IGetFeature<IOrbisenseUlvaroIoSettingsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
