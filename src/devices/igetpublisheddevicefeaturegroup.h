#pragma once

#include "devices/features/framework/idevicefeaturegroup.h"

namespace Corvelin::MotionControl::Devices {

// Offered by a module whose features live in a feature group: the feature
// lookup asks the module itself first, then the group it publishes.
//
// Any thread; does not block.
class IGetPublishedDeviceFeatureGroup {
public:
    virtual ~IGetPublishedDeviceFeatureGroup() = default;

    // The group, or null when the module has none. Not owned: valid while
    // the module exists.
    virtual Features::IDeviceFeatureGroup* GetPublishedDeviceFeatureGroup() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
