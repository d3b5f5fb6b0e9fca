/*
 * Describes the stepper position loop record as a table of settings and hands that table to the
 * generic ParameterFeature, which does the reading and writing. The product's limits enter as
 * constructor arguments, become ranges and a read-only flag in the descriptor, and are not kept
 * here in any other form. The microsteps setting is the one row whose shown value differs from the
 * stored one, so it alone carries a value transform.
 */
#include "devices/features/drive/stepperloopparamsdevicefeature.h"

#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "devices/features/framework/valuetransforms.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
namespace Names = Settings::CommonNames;
namespace DisplayNames = Settings::CommonDisplayNames;

using namespace StepperLoopParamsSettingsKeys;

namespace {

// Equal to 2 to the power 24, the shared upper end of the three gains.
constexpr std::int64_t GainMaximum = 16777216;
// The fixed-point word's ends as the float setting shows them.
constexpr float MicrostepsLowest = -32768.0f;
// The highest word, 2147483647, divided by 65536 is just under 32768, and the nearest float is
// 32768 itself. A smaller maximum would put that word's shown value outside the range.
constexpr float MicrostepsHighest = 32768.0f;

// The fields behind these settings are signed 32-bit, so the lower end of 0 is what leaves
// negative values out of the range.
SettingDefinition Bounded(std::uint16_t key, const char* name, const char* displayName, std::int64_t maximum) {
    return SettingDefinition::Integer(key, name, displayName).WithRange(0, maximum);
}

}  // namespace

// An `outputClipMax` of 1000 gives the clip a range of 0 to 1000; an absent one gives 0 to
// 2147483647. The tolerance is bounded independently in the same way.
ParameterFeatureDescriptor StepperLoopParamsDeviceFeature::Descriptor(std::optional<std::int32_t> outputClipMax,
                                                                      std::optional<std::int32_t> outputToleranceMax,
                                                                      bool microstepsPerEncoderCountReadOnly) {
    using R = ZORV_StepperLoopParams;
    // The largest value the signed 32-bit field can hold, so an absent limit adds no bound beyond
    // the field's own.
    constexpr std::int32_t Unlimited = std::numeric_limits<std::int32_t>::max();
    SettingDefinition microsteps =
        SettingDefinition::Float(SettingKey_MicrostepsPerEncoderCount, "microstepsPerEncoderCount",
                                 "Microsteps Per Encoder Count")
            .WithFloatRange(MicrostepsLowest, MicrostepsHighest);
    // Set on a named local because the flag is a plain member, not a step of the builder chain; it
    // must be set before the definition is copied into the table below.
    microsteps.readOnly = microstepsPerEncoderCountReadOnly;
    // Each row ties a setting to the record field at its offset, so the type given to
    // RecordField::Of must match that field's width and sign. A change to the record's layout has
    // to be followed here.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_TESSELGANTRELLOOPPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_TESSELGANTRELLOOPPARAMS,
        .getId = Ids::HCMSG_MOT_GET_TESSELGANTRELLOOPPARAMS,
        .getMessageName = "HCMSG_MOT_GET_TESSELGANTRELLOOPPARAMS",
        .notificationId = ZORV_NotificationId_StepperLoopParamsChanged,
        .rootName = std::string(Names::Group_ControlLoops) + "." + Names::SubGroup_Position,
        .rootDisplayName = std::string(DisplayNames::Group_ControlLoops) + "|" + DisplayNames::SubGroup_Position,
        .settings =
            {
                {SettingDefinition::Integer(SettingKey_LoopMode, Names::LoopMode, DisplayNames::LoopMode)
                     .WithDiscreteValues({{1, "Open Loop"}, {2, "Closed Loop"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, loopMode))},
                {Bounded(SettingKey_Proportional, Names::Proportional, DisplayNames::Proportional, GainMaximum),
                 RecordField::Of<std::int32_t>(offsetof(R, proportional))},
                {Bounded(SettingKey_Integral, Names::Integral, DisplayNames::Integral, GainMaximum),
                 RecordField::Of<std::int32_t>(offsetof(R, integral))},
                {Bounded(SettingKey_Differential, Names::Differential, DisplayNames::Differential, GainMaximum),
                 RecordField::Of<std::int32_t>(offsetof(R, differential))},
                {Bounded(SettingKey_OutputClip, "outputClip", "Output Clip", outputClipMax.value_or(Unlimited)),
                 RecordField::Of<std::int32_t>(offsetof(R, outputClip))},
                {Bounded(SettingKey_OutputTolerance, "outputTolerance", "Output Tolerance",
                         outputToleranceMax.value_or(Unlimited)),
                 RecordField::Of<std::int32_t>(offsetof(R, outputTolerance))},
                {microsteps, RecordField::Of<std::int32_t>(offsetof(R, microstepsPerEncoderCount)),
                 ValueTransforms::FixedPoint16_16()},
            },
    };
}

StepperLoopParamsDeviceFeature::StepperLoopParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::optional<std::int32_t> outputClipMax,
    std::optional<std::int32_t> outputToleranceMax, bool microstepsPerEncoderCountReadOnly,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command),
                       Descriptor(outputClipMax, outputToleranceMax, microstepsPerEncoderCountReadOnly)) {}

}  // namespace Corvelin::MotionControl::Devices::Features
