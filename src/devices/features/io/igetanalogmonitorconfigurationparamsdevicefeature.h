#pragma once

#include "devices/features/io/ianalogmonitorconfigurationparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have analog monitors; the export frame's lookup
// casts a device to it.
class IGetAnalogMonitorConfigurationParamsDeviceFeature {
public:
    virtual ~IGetAnalogMonitorConfigurationParamsDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IAnalogMonitorConfigurationParamsDeviceFeature* GetAnalogMonitorConfigurationParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
