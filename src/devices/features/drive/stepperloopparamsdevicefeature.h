#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "devices/features/drive/istepperloopparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The keys of the stepper loop settings.
namespace StepperLoopParamsSettingsKeys {
inline constexpr std::uint16_t SettingKey_LoopMode = 0;
inline constexpr std::uint16_t SettingKey_Proportional = 1;
inline constexpr std::uint16_t SettingKey_Integral = 2;
inline constexpr std::uint16_t SettingKey_Differential = 3;
inline constexpr std::uint16_t SettingKey_OutputClip = 4;
inline constexpr std::uint16_t SettingKey_OutputTolerance = 5;
inline constexpr std::uint16_t SettingKey_MicrostepsPerEncoderCount = 6;
}  // namespace StepperLoopParamsSettingsKeys

// Reads and writes the position loop of a stepper channel with an encoder
// ("controlLoops.position.*", notification 53). The product gives the
// maxima of the output clip and tolerance (absent: up to 2147483647) and
// whether microsteps per encoder count may be written. That setting is a
// float over the record's 16.16 fixed-point word: 98304 shows 1.5; a write
// is truncated toward zero and saturates at the word's ends.
class StepperLoopParamsDeviceFeature
    : public ParameterFeature<ZORV_StepperLoopParams, IStepperLoopParamsDeviceFeature> {
public:
    StepperLoopParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::optional<std::int32_t> outputClipMax,
                                   std::optional<std::int32_t> outputToleranceMax,
                                   bool microstepsPerEncoderCountReadOnly,
                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetStepperLoopParams(ZORV_StepperLoopParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetStepperLoopParams(const ZORV_StepperLoopParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor(std::optional<std::int32_t> outputClipMax,
                                                 std::optional<std::int32_t> outputToleranceMax,
                                                 bool microstepsPerEncoderCountReadOnly);
};

}  // namespace Corvelin::MotionControl::Devices::Features
