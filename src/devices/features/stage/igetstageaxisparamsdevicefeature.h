#pragma once

#include "devices/features/stage/istageaxisparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetStageAxisParamsDeviceFeature {
public:
    virtual ~IGetStageAxisParamsDeviceFeature() = default;

    // The product's feature, or null. Not owned; it lives as long as the
    // product.
    virtual IStageAxisParamsDeviceFeature* GetStageAxisParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
