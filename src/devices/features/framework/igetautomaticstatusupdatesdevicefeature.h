#pragma once

#include "devices/features/framework/iautomaticstatusupdatesdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetAutomaticStatusUpdatesDeviceFeature {
public:
    virtual ~IGetAutomaticStatusUpdatesDeviceFeature() = default;

    // The product's automatic-status-updates feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IAutomaticStatusUpdatesDeviceFeature* GetAutomaticStatusUpdatesDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
