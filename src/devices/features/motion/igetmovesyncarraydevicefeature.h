#pragma once

#include "devices/features/motion/imovesyncarraydevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetMoveSyncArrayDeviceFeature {
public:
    virtual ~IGetMoveSyncArrayDeviceFeature() = default;

    // The product's feature, or null; owned by the product's feature group.
    virtual IMoveSyncArrayDeviceFeature* GetMoveSyncArrayDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
