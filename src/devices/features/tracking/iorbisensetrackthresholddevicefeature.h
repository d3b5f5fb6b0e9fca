#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The track threshold of the beam-tracking controller.
//
// Called on application threads; Get blocks up to its wait, Set does not
// wait. The out-pointer is the caller's and is written only during the call.
class IOrbisenseTrackThresholdDeviceFeature {
public:
    virtual ~IOrbisenseTrackThresholdDeviceFeature() = default;

    // 19 before the feature is bound, 4 when the answer does not come in
    // time, 22 when nothing is cached.
    virtual ResultCode GetOrbisenseTrackThreshold(ZORV_PZ_OrbisenseTrackThresholdParams* params,
                                                  std::chrono::milliseconds wait) = 0;
    // Sends and caches the record as given (only the setting checks the
    // range): 19 before the feature is bound, else the send's code.
    virtual ResultCode SetOrbisenseTrackThreshold(const ZORV_PZ_OrbisenseTrackThresholdParams& params) = 0;
};

using IGetOrbisenseTrackThresholdDeviceFeature = IGetFeature<IOrbisenseTrackThresholdDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
