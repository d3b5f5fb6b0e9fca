#pragma once

#include "devices/features/framework/iautomaticstatusupdatesdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetAutomaticStatusUpdatesDeviceFeature {
public:
    virtual ~IGetAutomaticStatusUpdatesDeviceFeature() = default;

    // The product's automatic-status-updates feature, or null.
    virtual IAutomaticStatusUpdatesDeviceFeature* GetAutomaticStatusUpdatesDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
