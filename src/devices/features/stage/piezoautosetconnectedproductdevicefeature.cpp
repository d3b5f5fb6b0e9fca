/*
 * Sets up the piezo unit converter from two values read from the controller, the output voltage
 * range and the maximum travel. Both reads must succeed before the converter is called, so a
 * failure never leaves it with only one new range.
 */
#include "devices/features/stage/piezoautosetconnectedproductdevicefeature.h"

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features {

PiezoAutoSetConnectedProductDeviceFeature& PiezoAutoSetConnectedProductDeviceFeature::Initialize(
    Piezo::IMaxTravelDeviceFeature* maxTravel, Piezo::IMaxOutputVoltageParamsDeviceFeature* maxVoltage,
    IInitializePiezoUnitConverterDeviceFeature* converter) {
    maxTravel_ = maxTravel;
    maxVoltage_ = maxVoltage;
    converter_ = converter;
    initialized_ = true;
    return *this;
}

ResultCode PiezoAutoSetConnectedProductDeviceFeature::AutoSetConnectedProduct() {
    if (!initialized_ || maxTravel_ == nullptr || maxVoltage_ == nullptr || converter_ == nullptr) {
        return ResultCode::NotInitialized;
    }
    ZORV_PZ_MaxOutputVoltageParams voltage{};
    // Each read has its own ReadWait, so the whole step can block for up to twice that time.
    ResultCode result = maxVoltage_->GetMaxOutputVoltageParams(&voltage, ReadWait);
    if (result != ResultCode::Success) {
        return result;
    }
    std::uint16_t travel = 0;
    result = maxTravel_->GetMaxTravel(&travel, ReadWait);
    if (result != ResultCode::Success) {
        return result;
    }
    return converter_->InitializeMaximumRanges(voltage.voltageRange, travel);
}

}  // namespace Corvelin::MotionControl::Devices::Features
