#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/piezo/islewrateparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace SlewRateSettingsKeys {
inline constexpr std::uint16_t OpenLoopSlewRate = 0;
inline constexpr std::uint16_t ClosedLoopSlewRate = 1;
}  // namespace SlewRateSettingsKeys

// The slew rates of a piezo channel's output voltage (notification
// SlewRateParamsChanged, 35), published as the read-only settings
// "outputVoltage.openLoopSlewRate" and "outputVoltage.closedLoopSlewRate"
// (0 to 32767 in volts per millisecond; a reported value above that is
// still shown). A change updates the closed-loop rate first.
//
// Only the record writes them: UpdateParams refuses every key with 10, so
// no setting and no batch ever changes the record.
class SlewRateParamsDeviceFeature : public ParameterFeature<ZORV_PZ_SlewRateParams, ISlewRateParamsDeviceFeature> {
public:
    SlewRateParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetSlewRateParams(ZORV_PZ_SlewRateParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetSlewRateParams(const ZORV_PZ_SlewRateParams& params) override { return SetParams(params); }

    // 10 for every key and batch; nothing is kept or sent.
    ResultCode UpdateParams(std::uint16_t key, const ZORV_Value& value, std::optional<std::int32_t> batch) override;

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
