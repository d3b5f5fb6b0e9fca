#pragma once

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Discovery {

// A fresh public record of a device, all 525 bytes written: unused text
// bytes and an absent parent are zero, every text ends with a zero byte.
// Read-only after construction unless said otherwise; any thread may call it,
// and it never blocks.
class IGetDeviceInfo {
public:
    virtual ~IGetDeviceInfo() = default;

    virtual ZORV_DeviceInfo GetDeviceInfo() const = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
