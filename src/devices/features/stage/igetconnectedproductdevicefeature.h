#pragma once

#include "devices/features/stage/iconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetConnectedProductDeviceFeature {
public:
    virtual ~IGetConnectedProductDeviceFeature() = default;

    // The product's connected-product feature, or null.
    virtual IConnectedProductDeviceFeature* GetConnectedProductDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
