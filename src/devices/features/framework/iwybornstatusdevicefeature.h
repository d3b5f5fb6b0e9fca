#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads, never the stream's reader (it waits for
// what that thread receives); blocks up to the wait. The out-pointer is the
// caller's and is written only during the call.
class IWybornStatusDeviceFeature {
public:
    virtual ~IWybornStatusDeviceFeature() = default;

    // Asks the controller for the channel's WYBORN status and waits up to
    // `wait` for it, then copies the latest status. With a wait of 0 the
    // cached status is copied without asking; a null `status` only asks.
    // 19 before the command is bound, the request's own failure (4 on
    // timeout), 22 before any status has arrived, 10 without a store.
    virtual ResultCode GetWybornStatus(ZORV_WybornStatus* status, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetWybornStatusDeviceFeature = IGetFeature<IWybornStatusDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
