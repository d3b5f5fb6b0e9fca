#pragma once

#include <memory>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices {

class IGetDeviceInfo {
public:
    virtual ~IGetDeviceInfo() = default;

    // The record the device was made from; empty for a device made without
    // one (the discovery probe).
    virtual std::shared_ptr<ZORV_DeviceInfo> GetDeviceInfo() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
