#pragma once

#include "core/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

class ILoadParamsDeviceFeature {
public:
    virtual ~ILoadParamsDeviceFeature() = default;

    // Loads every parameter feature of the device from the controller, in
    // the product's order; stops at the first that fails with anything but
    // 0 or 6 (InsufficientFirmware) and returns that code.
    virtual ResultCode LoadParams() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
