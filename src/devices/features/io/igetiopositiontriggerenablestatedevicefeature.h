#pragma once

#include "devices/features/io/iiopositiontriggerenablestatedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have an I/O position trigger; the export frame's lookup
// casts a device to it.
class IGetIoPositionTriggerEnableStateDeviceFeature {
public:
    virtual ~IGetIoPositionTriggerEnableStateDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IIoPositionTriggerEnableStateDeviceFeature* GetIoPositionTriggerEnableStateDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
