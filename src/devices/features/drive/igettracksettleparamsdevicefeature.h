#pragma once

#include "devices/features/drive/itracksettleparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetTrackSettleParamsDeviceFeature {
public:
    virtual ~IGetTrackSettleParamsDeviceFeature() = default;

    // The product's feature, or null when it has none. Owned by the
    // product's feature group; valid while the device lives.
    virtual ITrackSettleParamsDeviceFeature* GetTrackSettleParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
