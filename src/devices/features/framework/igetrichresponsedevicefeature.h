#pragma once

#include "devices/features/framework/irichresponsedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by a product that has the rich-response feature.
class IGetRichResponseDeviceFeature {
public:
    virtual ~IGetRichResponseDeviceFeature() = default;

    // The product's feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IRichResponseDeviceFeature* GetRichResponseDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
