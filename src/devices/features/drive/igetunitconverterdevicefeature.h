#pragma once

#include "devices/features/drive/iunitconverterdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetUnitConverterDeviceFeature {
public:
    virtual ~IGetUnitConverterDeviceFeature() = default;

    // The product's unit converter, or null. Not owned; it lives as long as
    // the product.
    virtual IUnitConverterDeviceFeature* GetUnitConverterDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
