#pragma once

#include "devices/features/motion/imovesyncparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetMoveSyncParamsDeviceFeature {
public:
    virtual ~IGetMoveSyncParamsDeviceFeature() = default;

    // The product's feature, or null; owned by the product's feature group.
    virtual IMoveSyncParamsDeviceFeature* GetMoveSyncParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
