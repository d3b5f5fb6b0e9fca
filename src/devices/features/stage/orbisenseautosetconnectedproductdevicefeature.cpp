/*
 * Sets up the tracking unit converter in one pass: read the circle parameters, then hand their
 * frequency to the converter. Initialize must come first, and a failed read returns before the
 * converter is touched.
 */
#include "devices/features/stage/orbisenseautosetconnectedproductdevicefeature.h"

#include "devices/features/stage/piezoautosetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

OrbisenseAutoSetConnectedProductDeviceFeature& OrbisenseAutoSetConnectedProductDeviceFeature::Initialize(
    Piezo::IOrbisenseCircleParamsDeviceFeature* circle, IInitializeOrbisenseUnitConverterDeviceFeature* converter) {
    circle_ = circle;
    converter_ = converter;
    initialized_ = true;
    return *this;
}

ResultCode OrbisenseAutoSetConnectedProductDeviceFeature::AutoSetConnectedProduct() {
    // The flag alone is not enough, since Initialize also stores null pointers and still sets it.
    if (!initialized_ || circle_ == nullptr || converter_ == nullptr) {
        return ResultCode::NotInitialized;
    }
    ZORV_PZ_OrbisenseCircleParams params{};
    const ResultCode read =
        circle_->GetOrbisenseCircleParams(&params, PiezoAutoSetConnectedProductDeviceFeature::ReadWait);
    if (read != ResultCode::Success) {
        return read;
    }
    return converter_->Initialize(params.frequency);
}

}  // namespace Corvelin::MotionControl::Devices::Features
