#pragma once

#include <chrono>

#include "zorv_qv_native_piezo.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The waveform output parameters of a piezo channel as the controller
// reports them. Writing them (IOutputWaveformSetterDeviceFeature) does not
// change what this reads until the controller is asked again.
//
// Called on application threads and the thread that opens the device, never
// the stream's reader (it waits for what that thread receives); blocks up
// to its wait. The out-pointer is the caller's and is written only during
// the call.
class IOutputWaveformParamsGetterDeviceFeature {
public:
    virtual ~IOutputWaveformParamsGetterDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none is
    // cached); otherwise asks the controller and waits up to `wait` (4 when
    // it passes), then copies the cache when a record was given. 19 before
    // the feature is bound.
    virtual ResultCode GetOutputWaveformParams(ZORV_PZ_OutputWaveformParams* params,
                                               std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetOutputWaveformParamsGetterDeviceFeature = IGetFeature<IOutputWaveformParamsGetterDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
