#pragma once

#include <chrono>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The X/Y scan of the compact tracking controller: start and stop it, and
// take the records it sends, oldest first.
//
// Called on application threads; nothing blocks beyond a send (the records
// arrive on the stream's reader thread and are queued there). The
// out-pointer is the caller's and is written only during the call.
class INesbinScanDeviceFeature {
public:
    virtual ~INesbinScanDeviceFeature() = default;

    // Drops the records still queued and tells the controller to start.
    // 19 before the feature is bound (the queue is then left as it is), else
    // the send's code.
    virtual ResultCode StartNesbinScan() = 0;
    // Tells the controller to stop; queued records stay. 19 before the
    // feature is bound, else the send's code.
    virtual ResultCode StopNesbinScan() = 0;
    // Moves the oldest queued record into `data`. 19 before the feature is
    // bound, 12 for a null `data` (the queue is left as it is), 22 when the
    // queue is empty. Never waits and never asks the controller: `wait` is
    // not used.
    virtual ResultCode GetNesbinScanData(ZORV_PZ_NesbinScanData* data, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetNesbinScanDeviceFeature = IGetFeature<INesbinScanDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
