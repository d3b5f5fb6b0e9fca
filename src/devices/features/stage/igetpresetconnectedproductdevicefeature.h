#pragma once

#include "devices/features/stage/ipresetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetPresetConnectedProductDeviceFeature {
public:
    virtual ~IGetPresetConnectedProductDeviceFeature() = default;

    // The product's feature, or null. Not owned; it lives as long as the
    // product.
    virtual IPresetConnectedProductDeviceFeature* GetPresetConnectedProductDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
