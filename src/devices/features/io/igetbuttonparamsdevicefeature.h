#pragma once

#include "devices/features/io/ibuttonparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have front-panel buttons; the export frame's lookup
// casts a device to it.
class IGetButtonParamsDeviceFeature {
public:
    virtual ~IGetButtonParamsDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IButtonParamsDeviceFeature* GetButtonParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
