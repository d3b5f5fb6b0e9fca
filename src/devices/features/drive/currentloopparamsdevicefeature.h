#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "devices/features/drive/icurrentloopparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The message set that carries a scenario: 0x04D4/0x04D5/0x04D6 with the
// scenario in the request and in the payload, or 0x04E9/0x04EA/0x04EB
// without it (and without the scaling factor).
enum class CurrentLoopParamsVariant : std::int32_t {
    CurrentLoopMessages = 0,
    SettledCurrentLoopMessages = 1,
};

// How a reply is assigned to a scenario: always 0; by the reply's scenario
// word (replies of the settled set are refused); or 1 for the first message
// set and 2 for the second. Other values refuse every reply.
enum class CurrentLoopParamsControllerMode : std::uint16_t {
    SingleSet = 0,
    ScenarioInMessage = 1,
    SeparateMessageSets = 2,
};

// The keys of the current loop settings: a scenario's base plus an offset.
namespace CurrentLoopParamsSettingsKeys {
inline constexpr std::uint16_t SettingBaseKey_Single = 0;
inline constexpr std::uint16_t SettingBaseKey_Normal = 10;
inline constexpr std::uint16_t SettingBaseKey_Settled = 20;
inline constexpr std::uint16_t SettingOffsetKey_Proportional = 0;
inline constexpr std::uint16_t SettingOffsetKey_Integral = 1;
inline constexpr std::uint16_t SettingOffsetKey_IntegralLimit = 2;
inline constexpr std::uint16_t SettingOffsetKey_IntegralDeadBand = 3;
inline constexpr std::uint16_t SettingOffsetKey_FeedForward = 4;
inline constexpr std::uint16_t SettingOffsetKey_ScalingFactor = 5;
}  // namespace CurrentLoopParamsSettingsKeys

// Reads and writes the current-loop gains of a motor channel, one cached
// record per scenario of the product's table ("controlLoops.current[.normal
// |.settled].*", notification 4 carrying the scenario). A record written
// from a setting always carries phase 2. On the wire the scaling factor is
// an unsigned 4.12 fixed-point word: the product with 4096 truncated toward
// zero, saturated to 32 bits, of which the low 16 bits go out (16.0 sends
// 0, -1.0 sends 61440).
class CurrentLoopParamsDeviceFeature
    : public ParameterFeature<ZORV_CurrentLoopParams, ICurrentLoopParamsDeviceFeature> {
public:
    // Scenarios whose message set is neither variant are left out.
    using ScenarioTable = std::map<ZORV_CurrentLoopScenario, CurrentLoopParamsVariant>;

    CurrentLoopParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, ScenarioTable scenarios,
                                   CurrentLoopParamsControllerMode controllerMode, bool hasIntegralDeadBand,
                                   bool hasScalingFactor, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetCurrentLoopParams(ZORV_CurrentLoopScenario scenario, ZORV_CurrentLoopParams* params,
                                    std::chrono::milliseconds wait) override {
        return GetParams(scenario, params, wait);
    }
    ResultCode SetCurrentLoopParams(ZORV_CurrentLoopScenario scenario,
                                    const ZORV_CurrentLoopParams& params) override {
        return SetParams(scenario, params);
    }

    static std::uint16_t ConvertScalingFactor_ToInteger(float scalingFactor);
    static float ConvertScalingFactor_ToFractional(std::uint16_t word);

protected:
    ResultCode WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                            std::span<std::byte> record) override;
    ResultCode CheckBeforeSend(ParamsIndex scenario, std::span<const std::byte> record) override;
    ParameterMessages MessagesFor(ParamsIndex scenario) const override;
    void EncodePayload(ParamsIndex scenario, std::span<const std::byte> record,
                       std::vector<std::byte>& payload) const override;
    bool DecodeReply(std::uint16_t messageId, std::span<const std::byte> payload, ParamsIndex& scenario,
                     std::span<std::byte> record) const override;

private:
    bool GetVariantForScenario(ParamsIndex scenario, CurrentLoopParamsVariant& variant) const;

    const ScenarioTable scenarios_;
    const CurrentLoopParamsControllerMode controllerMode_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
