#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "zorv_qv_native_piezo.h"
#include "devices/features/drive/iupdatepiezounitconvertermaxvoltage.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/piezo/ipreweniosettingsparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace PrewenIoSettingsSettingsKeys {
inline constexpr std::uint16_t MaximumVoltage = 0;
inline constexpr std::uint16_t AnalogInputSource = 1;
inline constexpr std::uint16_t FilterCutOffFrequency = 2;
inline constexpr std::uint16_t HardwareVoltageMode = 3;
inline constexpr std::uint16_t ForceCalibration = 4;
inline constexpr std::uint16_t DisplayMode = 5;
}  // namespace PrewenIoSettingsSettingsKeys

// The input, output and strain-gauge settings of the compact strain-gauge
// piezo controller (notification PrewenIoSettingsParamsChanged, 60),
// published under "outputVoltage", "inputPort" and "strainGauge".
//
// Every change of the cached record, in any field, first hands the hardware
// voltage mode to the device's piezo unit converter in tenths of a volt (75
// gives 750), so 32767 device units stay the output's maximum; that product
// has no other maximum-voltage feature. A mode the converter cannot take in
// 16 bits (above 6553) leaves the conversion as it was and logs a Warning,
// rather than rescaling to a wrapped-around voltage; a mode it refuses (0)
// changes nothing either. The record is cached, announced and shown all the
// same.
class PrewenIoSettingsParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_PrewenIoSettingsParams, IPrewenIoSettingsParamsDeviceFeature> {
public:
    // `converter` is the product's and must outlive the feature; it is
    // called under the feature's cache lock, on the thread that stores.
    PrewenIoSettingsParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                        IUpdatePiezoUnitConverterMaxVoltage& converter,
                                        std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetIoSettingsParams(ZORV_PZ_PrewenIoSettingsParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetIoSettingsParams(const ZORV_PZ_PrewenIoSettingsParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();

protected:
    void AfterStore(ParamsIndex index, std::span<const std::byte> record) override;

private:
    IUpdatePiezoUnitConverterMaxVoltage& converter_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
