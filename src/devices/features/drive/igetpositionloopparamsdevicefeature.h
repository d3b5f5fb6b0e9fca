#pragma once

#include "devices/features/drive/ipositionloopparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetPositionLoopParamsDeviceFeature {
public:
    virtual ~IGetPositionLoopParamsDeviceFeature() = default;

    // The product's feature, or null when it has none. Owned by the
    // product's feature group; valid while the device lives.
    virtual IPositionLoopParamsDeviceFeature* GetPositionLoopParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
