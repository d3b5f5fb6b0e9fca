#pragma once

#include "devices/features/framework/iuniversalstatusbitsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by a product that has the universal status bits feature.
class IGetUniversalStatusBitsDeviceFeature {
public:
    virtual ~IGetUniversalStatusBitsDeviceFeature() = default;

    // The product's feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IUniversalStatusBitsDeviceFeature* GetUniversalStatusBitsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
