/*
 * Names the connected product from the hardware record and sets up the piezo unit converter from
 * the reported voltage and travel. AutoSetConnectedProduct does all three reads before it sets
 * anything, so a failed read leaves both the connected product and the converter untouched.
 * CopyProductName supplies the name. Initialize must be given all five features, because a null
 * one is answered with NotInitialized, just like a call that was never made.
 */
#include "devices/features/stage/prewenpiezoautosetconnectedproductdevicefeature.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "zorv_qv_native_motion.h"
#include "devices/features/stage/piezoautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/presetautosetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// The product name is the text of the device-dependent area up to its
// first NUL; a field without one gives all 12 characters, never the bytes
// that follow it in the record.
void CopyProductName(const Utilities::StringUtilities& strings, const ZORV_HardwareInfo& info,
                     ZORV_ConnectedProductInfo& product) {
    constexpr std::size_t available = sizeof(info.deviceDependentData);
    // Zero-filled and one character longer than the field, so the text ends in a NUL even when all
    // 12 characters are used.
    std::array<char, available + 1> text{};
    std::memcpy(text.data(), &info.deviceDependentData[0], available);
    constexpr std::uint32_t nameLimit = available + 1;
    // Stops the build if the name field could not take the 12 characters and their terminator.
    static_assert(nameLimit <= sizeof(product.name));
    strings.CopyString(product.name, text.data(), nameLimit);
}

}  // namespace

PrewenPiezoAutoSetConnectedProductDeviceFeature& PrewenPiezoAutoSetConnectedProductDeviceFeature::Initialize(
    IConnectedProductDeviceFeature* connectedProduct, Piezo::IMaxTravelDeviceFeature* maxTravel,
    Piezo::IPrewenIoSettingsParamsDeviceFeature* ioSettings, IHardwareInfoDeviceFeature* hardwareInfo,
    IInitializePiezoUnitConverterDeviceFeature* converter) {
    connectedProduct_ = connectedProduct;
    maxTravel_ = maxTravel;
    ioSettings_ = ioSettings;
    hardwareInfo_ = hardwareInfo;
    converter_ = converter;
    initialized_ = true;
    return *this;
}

ResultCode PrewenPiezoAutoSetConnectedProductDeviceFeature::AutoSetConnectedProduct() {
    if (!initialized_ || connectedProduct_ == nullptr || maxTravel_ == nullptr || ioSettings_ == nullptr ||
        hardwareInfo_ == nullptr || converter_ == nullptr) {
        return ResultCode::NotInitialized;
    }
    constexpr auto wait = PiezoAutoSetConnectedProductDeviceFeature::ReadWait;
    ZORV_PZ_PrewenIoSettingsParams io{};
    ResultCode result = ioSettings_->GetIoSettingsParams(&io, wait);
    if (result != ResultCode::Success) {
        return result;
    }
    std::uint16_t travel = 0;
    result = maxTravel_->GetMaxTravel(&travel, wait);
    if (result != ResultCode::Success) {
        return result;
    }
    ZORV_HardwareInfo info{};
    result = PresetAutoSetConnectedProductDeviceFeature::ReadCachedHardwareInfo(hardwareInfo_, info);
    if (result != ResultCode::Success) {
        return result;
    }
    // Zeroed first and given only a name, so the axis types, scale factors and limits handed on
    // are all 0.
    ZORV_ConnectedProductInfo product{};
    CopyProductName(strings_, info, product);
    result = connectedProduct_->SetConnectedProductInfo(product);
    if (result != ResultCode::Success) {
        return result;
    }
    // The multiplication is done in a wider type and then narrowed to the 16 bits passed on: a
    // reported 75 V becomes 750 tenths.
    const auto voltageLimit = static_cast<std::uint16_t>(io.hardwareVoltageMode * VoltageLimitFactor);
    result = converter_->InitializeMaximumRanges(voltageLimit, travel);
    if (result != ResultCode::Success) {
        return result;
    }
    // 6550 counts stand for 65.5, which makes 100 counts per physical unit.
    result = converter_->InitializeForce(ForceCounts, ForcePhysical);
    if (result != ResultCode::Success) {
        return result;
    }
    // 32767 counts stand for 10.0, so a reading of 16384 is about 5.0.
    result = converter_->InitializeRescaledVoltage(RescaledVoltageCounts, RescaledVoltagePhysical);
    if (result != ResultCode::Success) {
        return result;
    }
    // 65535 counts stand for 6553.5, which makes ten counts per physical unit.
    result = converter_->InitializeRescaledDistance(RescaledDistanceCounts, RescaledDistancePhysical);
    if (result != ResultCode::Success) {
        return result;
    }
    // 32767 counts stand for 100.0, so half scale is about 50. As the last step, its result is the
    // result of the whole sequence.
    return converter_->InitializeNormalizedStrainGauge(NormalizedStrainGaugeCounts, NormalizedStrainGaugePhysical);
}

}  // namespace Corvelin::MotionControl::Devices::Features
