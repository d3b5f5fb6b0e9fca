#pragma once

#include <memory>

#include "utilities/resultcode.h"
#include "devices/converters/converterunit.h"
#include "devices/converters/iunitprovider.h"
#include "devices/features/drive/iinitializemotorunitconverterdevicefeature.h"
#include "devices/features/drive/unitconverterdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// A motor channel's conversions of distance, velocity and acceleration (the
// last also serving deceleration) between encoder counts and millimetres or
// degrees. Empty, so every conversion gives 5, until the channel's
// connected-product feature initialises it for a stage; each later
// initialisation replaces the four converters at once. Calibration converts
// its tables through it.
//
// Each motor product's feature group owns one by value and publishes it as
// IUnitConverterDeviceFeature, IUnitConverterProviderDeviceFeature and
// IInitializeMotorUnitConverterDeviceFeature (the same object).
class MotorUnitConverterDeviceFeature : public UnitConverterDeviceFeature,
                                        public IInitializeMotorUnitConverterDeviceFeature {
public:
    // `units` is the device's unit provider, shared; not null.
    explicit MotorUnitConverterDeviceFeature(std::shared_ptr<IUnitProvider> units);
    ~MotorUnitConverterDeviceFeature() override = default;

    // Factors are device units per physical unit, tested in the order
    // distance, velocity, acceleration: one equal to 0 gives 12. A NaN
    // factor is accepted (its conversions then give 0 counts). 5 when the
    // device knows no distance, velocity or acceleration unit of `unit`
    // (everything but millimetres and degrees). On failure the earlier
    // converters stay in force.
    ResultCode Initialize(Converters::ConverterUnit unit, double distanceFactor, double velocityFactor,
                          double accelerationFactor) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
