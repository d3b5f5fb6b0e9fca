#pragma once

#include <chrono>

#include "zorv_qv_native_base.h"
#include "devices/firmwareversion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The hardware information of a device or channel.
// Called on application threads, never the stream's reader (it waits for
// what that thread receives); blocks up to the wait. The out-pointer is the
// caller's and is written only during the call.
class IHardwareInfoDeviceFeature {
public:
    virtual ~IHardwareInfoDeviceFeature() = default;

    // The firmware version of the latest record, without asking the device:
    // 12 for a null `out`, 19 while there is no record.
    virtual ResultCode GetFirmwareVersion(FirmwareVersion* out) = 0;

    // Asks the device for its record and waits up to `wait` for it (0 sends
    // and does not wait, -1 waits without limit), then copies the latest
    // record to `out`. With `out` given and a wait of 0 nothing is sent: the
    // latest record is copied at once. A null `out` only sends the request.
    // 22 when there is no record to copy, 19 before the feature is bound,
    // 4 when the reply does not come in time.
    virtual ResultCode GetHardwareInfo(ZORV_HardwareInfo* out, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetHardwareInfoDeviceFeature = IGetFeature<IHardwareInfoDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
