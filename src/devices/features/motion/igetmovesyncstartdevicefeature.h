#pragma once

#include "devices/features/motion/imovesyncstartdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetMoveSyncStartDeviceFeature {
public:
    virtual ~IGetMoveSyncStartDeviceFeature() = default;

    // The product's feature, or null; owned by the product's feature group.
    virtual IMoveSyncStartDeviceFeature* GetMoveSyncStartDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
