#pragma once

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl {

// Removes an application's device-list callback. Called on application
// threads in any state, also from inside a device-list callback. A delivery
// already running on the notification worker may still call it once.
class IUnregisterDeviceListChangeHandler {
public:
    virtual ~IUnregisterDeviceListChangeHandler() = default;

    // 0, also when the callback was not registered; 12 (InvalidArgument)
    // for a null callback.
    virtual ResultCode UnregisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback callback) = 0;
};

}  // namespace Corvelin::MotionControl
