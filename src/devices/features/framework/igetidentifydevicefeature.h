#pragma once

#include "devices/features/framework/iidentifydevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetIdentifyDeviceFeature {
public:
    virtual ~IGetIdentifyDeviceFeature() = default;

    // The product's identify feature, or null.
    virtual IIdentifyDeviceFeature* GetIdentifyDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
