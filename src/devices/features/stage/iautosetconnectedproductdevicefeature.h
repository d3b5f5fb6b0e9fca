#pragma once

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

class IAutoSetConnectedProductDeviceFeature {
public:
    virtual ~IAutoSetConnectedProductDeviceFeature() = default;

    // Identifies the attached stage and makes it the connected product: 0,
    // 25 when no stage was identified, 19 before initialisation, or the
    // error of the step that failed.
    virtual ResultCode AutoSetConnectedProduct() = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetAutoSetConnectedProductDeviceFeature = IGetFeature<IAutoSetConnectedProductDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
