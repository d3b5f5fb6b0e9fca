#pragma once

#include "devices/features/framework/isettingsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by a product that has the settings feature.
class IGetSettingsDeviceFeature {
public:
    virtual ~IGetSettingsDeviceFeature() = default;

    // The product's feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ISettingsDeviceFeature* GetSettingsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
