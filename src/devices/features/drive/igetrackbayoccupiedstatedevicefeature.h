#pragma once

#include "devices/features/drive/irackbayoccupiedstatedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetRackBayOccupiedStateDeviceFeature {
public:
    virtual ~IGetRackBayOccupiedStateDeviceFeature() = default;

    // The rack's bay feature, or null when it has none. Owned by the
    // product's feature group; valid while the device lives.
    virtual IRackBayOccupiedStateDeviceFeature* GetRackBayOccupiedStateDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
