#pragma once

#include <chrono>

#include "api/zorv_qv_native_piezo.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The input and output settings of the compact strain-gauge piezo
// controller.
//
// Called on application threads and the thread that opens the device, never
// the stream's reader (it waits for what that thread receives); blocks up to
// the wait. The out-pointer is the caller's and is written only during the
// call.
class IPrewenIoSettingsParamsDeviceFeature {
public:
    virtual ~IPrewenIoSettingsParamsDeviceFeature() = default;

    // Asks the controller and waits up to `wait` for its answer, then copies
    // the cached record: 19 before the feature is bound, 4 when the answer
    // does not come in time, 22 when nothing is cached.
    virtual ResultCode GetIoSettingsParams(ZORV_PZ_PrewenIoSettingsParams* params,
                                           std::chrono::milliseconds wait) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
