#pragma once

#include <map>

#include "zorv_qv_native_base.h"
#include "devices/di/devicerootmodule.h"

namespace Corvelin::MotionControl::DI {

// The device type of a connection opened without naming its controller.
inline constexpr ZORV_DeviceType AnonymousDeviceType = 23;

// Which product the factory builds for each device type, and the discovery
// probe. A device type without a row yields no device.
struct DeviceProducts {
    std::map<ZORV_DeviceType, DeviceCreationFunction> byDeviceType;
    DeviceCreationFunction discoveryDevice;
};

// The library's table: one row for each product class the library has.
DeviceProducts GetDeviceProducts();

}  // namespace Corvelin::MotionControl::DI
