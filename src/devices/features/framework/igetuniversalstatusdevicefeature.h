#pragma once

#include "devices/features/framework/iuniversalstatusdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by a product that has the universal status feature.
class IGetUniversalStatusDeviceFeature {
public:
    virtual ~IGetUniversalStatusDeviceFeature() = default;

    // The product's feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IUniversalStatusDeviceFeature* GetUniversalStatusDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
