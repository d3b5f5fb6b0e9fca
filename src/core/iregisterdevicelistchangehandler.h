#pragma once

#include <cstdint>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl {

// Registers an application's device-list callback. Called on application
// threads in any state. The callback is a plain function (not owned); it is
// called on the notification worker for every later change, and once per
// listed device on the registering thread before this returns.
class IRegisterDeviceListChangeHandler {
public:
    virtual ~IRegisterDeviceListChangeHandler() = default;

    // Registering the same callback again replaces its user data and
    // replays the list again. 0; 12 (InvalidArgument) for a null callback;
    // 9 (AllocationError) when the registration cannot be made.
    virtual ResultCode RegisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback callback,
                                                       std::uint32_t userData) = 0;
};

}  // namespace Corvelin::MotionControl
