#pragma once

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Discovery {

// The device type a prefix-table entry stands for.
// Read-only after construction unless said otherwise; any thread may call it,
// and it never blocks.
class IGetDeviceType {
public:
    virtual ~IGetDeviceType() = default;

    virtual ZORV_DeviceType GetDeviceType() const = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
