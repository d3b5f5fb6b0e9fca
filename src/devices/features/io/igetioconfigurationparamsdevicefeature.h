#pragma once

#include "devices/features/io/iioconfigurationparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have general I/O ports; the export frame's lookup
// casts a device to it.
class IGetIoConfigurationParamsDeviceFeature {
public:
    virtual ~IGetIoConfigurationParamsDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IIoConfigurationParamsDeviceFeature* GetIoConfigurationParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
