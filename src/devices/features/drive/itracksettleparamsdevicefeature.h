#pragma once

#include <chrono>

#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The track and settle windows and the settle time of a servo channel.
//
// Called on application threads; Get may block for up to its wait, Set does
// not wait for the controller. Both give 19 before the device has bound the
// feature's command, and a failed send's code with the cache unchanged.
class ITrackSettleParamsDeviceFeature {
public:
    virtual ~ITrackSettleParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait` (4 when
    // it passes), then copies the cache when a record was given.
    virtual ResultCode GetTrackSettleParams(ZORV_TrackSettleParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record to the controller as given and caches it; no reply
    // is awaited.
    virtual ResultCode SetTrackSettleParams(const ZORV_TrackSettleParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetTrackSettleParamsDeviceFeature = IGetFeature<ITrackSettleParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
