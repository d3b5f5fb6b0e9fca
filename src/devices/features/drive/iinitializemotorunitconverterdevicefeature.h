#pragma once

#include "devices/converters/converterunit.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Sets up a motor channel's conversions between physical and device units
// for the stage now attached. Called by the channel's connected-product
// feature on the thread that sets the product (the opening thread or an
// application thread); it does not block on the device.
class IInitializeMotorUnitConverterDeviceFeature {
public:
    virtual ~IInitializeMotorUnitConverterDeviceFeature() = default;

    // Installs linear converters for distance, velocity and acceleration (the
    // last shared with deceleration) in `unit`, with device units per
    // physical unit given by the three factors, and tells the converter's
    // consumers. 12 when any factor is 0; 5 when the device knows no unit of
    // `unit` for one of the three measures.
    virtual ResultCode Initialize(Converters::ConverterUnit unit, double distanceFactor, double velocityFactor,
                                  double accelerationFactor) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetInitializeMotorUnitConverterDeviceFeature = IGetFeature<IInitializeMotorUnitConverterDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
