#pragma once

#include "devices/features/io/iiotriggerparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have I/O triggers; the export frame's lookup
// casts a device to it.
class IGetIoTriggerParamsDeviceFeature {
public:
    virtual ~IGetIoTriggerParamsDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IIoTriggerParamsDeviceFeature* GetIoTriggerParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
