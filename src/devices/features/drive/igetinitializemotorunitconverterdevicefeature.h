#pragma once

#include "devices/features/drive/iinitializemotorunitconverterdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetInitializeMotorUnitConverterDeviceFeature {
public:
    virtual ~IGetInitializeMotorUnitConverterDeviceFeature() = default;

    // The product's unit converter, or null. Not owned; it lives as long as
    // the product.
    virtual IInitializeMotorUnitConverterDeviceFeature* GetInitializeMotorUnitConverterDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
