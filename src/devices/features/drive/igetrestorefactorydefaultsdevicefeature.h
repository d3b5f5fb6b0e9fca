#pragma once

#include "devices/features/drive/irestorefactorydefaultsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetRestoreFactoryDefaultsDeviceFeature {
public:
    virtual ~IGetRestoreFactoryDefaultsDeviceFeature() = default;

    // The product's factory-defaults feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IRestoreFactoryDefaultsDeviceFeature* GetRestoreFactoryDefaultsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
