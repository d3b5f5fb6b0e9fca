#pragma once

#include "devices/features/framework/istatusmodedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetStatusModeDeviceFeature {
public:
    virtual ~IGetStatusModeDeviceFeature() = default;

    // The product's status-mode feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IStatusModeDeviceFeature* GetStatusModeDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
