#pragma once

#include "devices/features/drive/iunitconverterproviderdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetUnitConverterProviderDeviceFeature {
public:
    virtual ~IGetUnitConverterProviderDeviceFeature() = default;

    // The product's unit converter, or null. Not owned; it lives as long as
    // the product.
    virtual IUnitConverterProviderDeviceFeature* GetUnitConverterProviderDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
