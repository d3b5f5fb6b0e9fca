#pragma once

#include "devices/features/framework/istatusmodedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetStatusModeDeviceFeature {
public:
    virtual ~IGetStatusModeDeviceFeature() = default;

    // The product's status-mode feature, or null.
    virtual IStatusModeDeviceFeature* GetStatusModeDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
