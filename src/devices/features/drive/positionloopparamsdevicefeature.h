#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/drive/ipositionloopparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The keys of the position-loop settings: a scenario's base plus a field's
// offset.
namespace PositionLoopParamsSettingsKeys {
inline constexpr std::uint16_t SettingBaseKey_Single = 0;
inline constexpr std::uint16_t SettingBaseKey_Stationary = 20;
inline constexpr std::uint16_t SettingBaseKey_Accelerating = 30;
inline constexpr std::uint16_t SettingBaseKey_AtConstantVelocity = 40;

inline constexpr std::uint16_t SettingOffsetKey_Proportional = 0;
inline constexpr std::uint16_t SettingOffsetKey_Integral = 1;
inline constexpr std::uint16_t SettingOffsetKey_IntegralLimit = 2;
inline constexpr std::uint16_t SettingOffsetKey_Derivative = 3;
inline constexpr std::uint16_t SettingOffsetKey_ServoCycles = 4;
inline constexpr std::uint16_t SettingOffsetKey_Scale = 5;
inline constexpr std::uint16_t SettingOffsetKey_VelocityFeedForward = 6;
inline constexpr std::uint16_t SettingOffsetKey_AccelerationFeedForward = 7;
inline constexpr std::uint16_t SettingOffsetKey_ErrorLimit = 8;
}  // namespace PositionLoopParamsSettingsKeys

// Reads and writes a servo channel's position-loop coefficients, one record
// per scenario of `scenarios` (the list, not a count, says which exist; it is
// also the load order). The request carries the scenario in its second
// parameter byte; set and reply carry it after the record, followed by two
// zero bytes. A reply for a scenario not in the list is ignored and ends no
// wait. Each listed scenario 0 to 3 has nine settings under
// "controlLoops.position" (scenario 0 without a name part, 1 to 3 under
// "stationary", "accelerating" and "atconstantvelocity", keys from 0, 20,
// 30 and 40). Notification 39 carries the scenario. A batch over several
// scenarios sends one set per scenario, ascending.
class PositionLoopParamsDeviceFeature
    : public ParameterFeature<ZORV_PositionLoopParams, IPositionLoopParamsDeviceFeature> {
public:
    PositionLoopParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                    const std::vector<ZORV_PositionLoopScenario>& scenarios,
                                    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetPositionLoopParams(ZORV_PositionLoopScenario scenario, ZORV_PositionLoopParams* params,
                                     std::chrono::milliseconds wait) override {
        return GetParams(scenario, params, wait);
    }
    ResultCode SetPositionLoopParams(ZORV_PositionLoopScenario scenario,
                                     const ZORV_PositionLoopParams& params) override {
        return SetParams(scenario, params);
    }

    static ParameterFeatureDescriptor Descriptor(const std::vector<ZORV_PositionLoopScenario>& scenarios);
};

}  // namespace Corvelin::MotionControl::Devices::Features
