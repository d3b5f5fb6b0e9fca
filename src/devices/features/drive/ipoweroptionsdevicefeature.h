#pragma once

#include <chrono>

#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// A controller's power option (standby or on).
//
// Called on application threads; Get may block for up to its wait, Set does
// not wait for the controller. Both give 19 before the device has bound the
// feature's command, and a failed send's code with the cache unchanged.
class IPowerOptionsDeviceFeature {
public:
    virtual ~IPowerOptionsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait` (4 when
    // it passes), then copies the cache when a record was given.
    virtual ResultCode GetPowerOptions(ZORV_PowerOptions* options, std::chrono::milliseconds wait) = 0;
    // Sends the value (unchecked against the enumeration) and caches it.
    virtual ResultCode SetPowerOptions(const ZORV_PowerOptions& options) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetPowerOptionsDeviceFeature = IGetFeature<IPowerOptionsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
