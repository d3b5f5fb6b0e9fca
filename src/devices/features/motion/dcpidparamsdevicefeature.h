#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "devices/features/motion/idcpidparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The keys of the DC PID settings.
namespace DcPidParamsSettingsKeys {
inline constexpr std::uint16_t SettingKey_Proportional = 0;
inline constexpr std::uint16_t SettingKey_Integral = 1;
inline constexpr std::uint16_t SettingKey_Derivative = 2;
inline constexpr std::uint16_t SettingKey_IntegralLimit = 3;
}  // namespace DcPidParamsSettingsKeys

// Reads and writes the position-loop PID gains of a DC servo channel
// ("controlLoops.position.*", notification 5). A gain written as a setting
// also adds its bit to the record's update filter, keeping the bits already
// there, so the controller takes every gain a batch changed.
class DcPidParamsDeviceFeature : public ParameterFeature<ZORV_DcPidParams, IDcPidParamsDeviceFeature> {
public:
    DcPidParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetDcPidParams(ZORV_DcPidParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetDcPidParams(const ZORV_DcPidParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();

protected:
    ResultCode WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                            std::span<std::byte> record) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
