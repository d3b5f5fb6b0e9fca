#pragma once

#include "devices/features/motion/idcpidparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have a DC servo PID loop; the export frame's lookup
// casts a device to it.
class IGetDcPidParamsDeviceFeature {
public:
    virtual ~IGetDcPidParamsDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IDcPidParamsDeviceFeature* GetDcPidParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
