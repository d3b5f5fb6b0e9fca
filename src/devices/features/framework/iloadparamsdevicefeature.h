#pragma once

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on an application thread, never the reader; blocks up to
// DefaultInitialMaxWait for each feature, holding the provider list's lock
// (which the product's registration calls also take).
class ILoadParamsDeviceFeature {
public:
    virtual ~ILoadParamsDeviceFeature() = default;

    // Loads every parameter feature of the device from the controller, in
    // the product's order; stops at the first that fails with anything but
    // 0 or 6 (InsufficientFirmware) and returns that code.
    virtual ResultCode LoadParams() = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetLoadParamsDeviceFeature = IGetFeature<ILoadParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
