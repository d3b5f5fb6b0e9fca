#pragma once

#include "core/iregisterdevicelistchangehandler.h"
#include "core/iunregisterdevicelistchangehandler.h"

namespace Corvelin::MotionControl {

// Both halves of the device-list callback registration, as the C interface
// holds them.
class IDeviceListChangeHandlerRegistration : public IRegisterDeviceListChangeHandler,
                                             public IUnregisterDeviceListChangeHandler {
public:
    ~IDeviceListChangeHandlerRegistration() override = default;
};

}  // namespace Corvelin::MotionControl
