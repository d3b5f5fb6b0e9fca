#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "zorv_qv_native_piezo.h"
#include "devices/features/drive/iupdatepiezounitconvertermaxvoltage.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/piezo/imaxoutputvoltageparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace MaxOutputVoltageParamsSettingsKeys {
inline constexpr std::uint16_t VoltageRange = 0;
}  // namespace MaxOutputVoltageParamsSettingsKeys

// The output voltage range of a piezo amplifier channel (notification
// MaxOutputVoltageParamsChanged, 27), published as the unbounded setting
// "outputVoltage.voltageRange" (750 "75 V", 1000 "100 V", 1500 "150 V";
// any value is sent).
//
// Every change of the cached record, its second word included, rescales the
// channel's piezo unit converter before it is announced, so 32767 device
// units stay the channel's maximum output voltage; a range the converter
// refuses (0) is cached and announced all the same. A set, from the
// application or the setting, sends and caches the range with a second word
// of 0.
class MaxOutputVoltageParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_MaxOutputVoltageParams, IMaxOutputVoltageParamsDeviceFeature> {
public:
    // `converter` is the product's and must outlive the feature; it is
    // called under the feature's cache lock, on the thread that stores.
    MaxOutputVoltageParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                        IUpdatePiezoUnitConverterMaxVoltage& converter,
                                        std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetMaxOutputVoltageParams(ZORV_PZ_MaxOutputVoltageParams* params,
                                         std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetMaxOutputVoltage(const std::uint16_t& voltageRange) override {
        return SetParams(ZORV_PZ_MaxOutputVoltageParams{voltageRange, 0});
    }

    static ParameterFeatureDescriptor Descriptor();

protected:
    // The range goes into a record whose second word is 0.
    ResultCode WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                            std::span<std::byte> record) override;
    void AfterStore(ParamsIndex index, std::span<const std::byte> record) override;

private:
    IUpdatePiezoUnitConverterMaxVoltage& converter_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
