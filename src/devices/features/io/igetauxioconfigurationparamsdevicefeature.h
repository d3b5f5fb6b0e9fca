#pragma once

#include "devices/features/io/iauxioconfigurationparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have auxiliary I/O ports; the export frame's lookup
// casts a device to it.
class IGetAuxIoConfigurationParamsDeviceFeature {
public:
    virtual ~IGetAuxIoConfigurationParamsDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IAuxIoConfigurationParamsDeviceFeature* GetAuxIoConfigurationParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
