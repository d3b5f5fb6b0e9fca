/*
 * Describes the position-loop record to the generic parameter feature, which does the reading,
 * writing and settings work from that description. Coefficient ties one setting to one field of
 * the record, and Descriptor gathers the nine of them with the message ids, the update order and
 * the scenario groups. The constructor builds the descriptor once from the scenario list and
 * passes it to the base class. A setting's key is its scenario's base plus the field's offset key,
 * so both sets of constants have to stay in step.
 */
#include "devices/features/drive/positionloopparamsdevicefeature.h"

#include <cstddef>
#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
namespace Names = Settings::CommonNames;
namespace DisplayNames = Settings::CommonDisplayNames;

using namespace PositionLoopParamsSettingsKeys;

namespace {

// Field cannot be deduced from a byte offset, so the caller names it. It has to match the type of
// the record member at `offset`, because it fixes how many bytes the setting covers. The bounds
// apply to the setting's definition, not to the record field.
template <typename Field>
ParameterSetting Coefficient(std::uint16_t key, const char* name, const char* displayName, std::size_t offset,
                             std::int64_t minimum, std::int64_t maximum) {
    return ParameterSetting{SettingDefinition::Integer(key, name, displayName).WithRange(minimum, maximum),
                            RecordField::Of<Field>(offset)};
}

}  // namespace

// `scenarios` supplies the indices that exist, while the setting groups below always name all four
// scenarios. The bases 20, 30 and 40 stand ten apart and the offsets run from 0 to 8, so one more
// field would still fit; a second would run into the next scenario's keys. For example, servo
// cycles while accelerating has key 30 + 4 = 34.
ParameterFeatureDescriptor PositionLoopParamsDeviceFeature::Descriptor(
    const std::vector<ZORV_PositionLoopScenario>& scenarios) {
    // The current loop's keys share these names; in a unity batch with it
    // these declarations pick the position loop's.
    using PositionLoopParamsSettingsKeys::SettingBaseKey_Single;
    using PositionLoopParamsSettingsKeys::SettingOffsetKey_Integral;
    using PositionLoopParamsSettingsKeys::SettingOffsetKey_IntegralLimit;
    using PositionLoopParamsSettingsKeys::SettingOffsetKey_Proportional;
    using R = ZORV_PositionLoopParams;
    // The largest signed 16-bit value, although the fields are unsigned 16-bit: the upper half of
    // what they could hold is outside the settings' range.
    constexpr std::int64_t Gain = 32767;
    // The same holds for the 32-bit fields, which stop at the largest signed value.
    constexpr std::int64_t Limit = 2147483647;
    // Scale is the one 16-bit coefficient allowed the whole unsigned range. It and the error limit
    // are built ahead of the list because their units are added to the finished definition, which
    // Coefficient has no parameter for.
    ParameterSetting scale = Coefficient<std::uint16_t>(SettingOffsetKey_Scale, "scale", "Scale", offsetof(R, scale),
                                                        0, 65535);
    scale.definition.WithUnits(Converters::ConversionMeasure::RescaledProportion,
                               Converters::ConverterUnit::Unspecified);
    ParameterSetting errorLimit = Coefficient<std::uint32_t>(SettingOffsetKey_ErrorLimit, "errorLimit",
                                                             "Error Limit", offsetof(R, errorLimit), 0, Limit);
    // The error limit is a distance whose unit is encoder counts, unlike the plain coefficients,
    // which are given no units.
    errorLimit.definition.WithUnits(Converters::ConversionMeasure::Distance,
                                    Converters::ConverterUnit::EncoderCounts);
    // The settings are listed with their offset keys, not full keys, and the same nine offsets
    // appear again in the update order, sorted differently. A new field therefore needs an entry
    // in both lists. Servo cycles is the only setting with a minimum of 1; the others start at 0.
    // The scenario value is placed after the record with two bytes of padding, so it is not a
    // member of the record and has no offset here.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_POSITIONLOOPPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_POSITIONLOOPPARAMS,
        .getId = Ids::HCMSG_MOT_GET_POSITIONLOOPPARAMS,
        .getMessageName = "HCMSG_MOT_GET_POSITIONLOOPPARAMS",
        .notificationId = ZORV_NotificationId_PositionLoopParamsChanged,
        .rootName = std::string(Names::Group_ControlLoops) + "." + Names::SubGroup_Position,
        .rootDisplayName = std::string(DisplayNames::Group_ControlLoops) + "|" + DisplayNames::SubGroup_Position,
        .settings =
            {
                Coefficient<std::uint16_t>(SettingOffsetKey_Proportional, Names::Proportional,
                                           DisplayNames::Proportional, offsetof(R, proportional), 0, Gain),
                Coefficient<std::uint16_t>(SettingOffsetKey_Integral, Names::Integral, DisplayNames::Integral,
                                           offsetof(R, integral), 0, Gain),
                Coefficient<std::uint32_t>(SettingOffsetKey_IntegralLimit, Names::IntegralLimit,
                                           DisplayNames::IntegralLimit, offsetof(R, integralLimit), 0, Limit),
                Coefficient<std::uint16_t>(SettingOffsetKey_Derivative, Names::Derivative, DisplayNames::Derivative,
                                           offsetof(R, derivative), 0, Gain),
                Coefficient<std::uint16_t>(SettingOffsetKey_ServoCycles, "servoCycles", "Servo Cycles",
                                           offsetof(R, servoCycles), 1, Gain),
                scale,
                Coefficient<std::uint16_t>(SettingOffsetKey_VelocityFeedForward, "velocityFeedForward",
                                           "Velocity Feed Forward", offsetof(R, velocityFeedForward), 0, Gain),
                Coefficient<std::uint16_t>(SettingOffsetKey_AccelerationFeedForward, "accelerationFeedForward",
                                           "Acceleration Feed Forward", offsetof(R, accelerationFeedForward), 0,
                                           Gain),
                errorLimit,
            },
        // By field name.
        .updateOrder = {SettingOffsetKey_AccelerationFeedForward, SettingOffsetKey_Derivative,
                        SettingOffsetKey_ErrorLimit, SettingOffsetKey_Integral, SettingOffsetKey_IntegralLimit,
                        SettingOffsetKey_Proportional, SettingOffsetKey_Scale, SettingOffsetKey_ServoCycles,
                        SettingOffsetKey_VelocityFeedForward},
        .indexed =
            IndexedForm{
                .indices = {scenarios.begin(), scenarios.end()},
                .placement = IndexedForm::Placement::AfterRecord,
                .padding = 2,
                .unlisted = IndexedForm::Unlisted::Ignore,
                .settingGroups = {{ZORV_PositionLoopScenario_Single, SettingBaseKey_Single, "", ""},
                                  {ZORV_PositionLoopScenario_Stationary, SettingBaseKey_Stationary, "stationary",
                                   "Stationary"},
                                  {ZORV_PositionLoopScenario_Accelerating, SettingBaseKey_Accelerating,
                                   "accelerating", "Accelerating"},
                                  {ZORV_PositionLoopScenario_AtConstantVelocity, SettingBaseKey_AtConstantVelocity,
                                   "atconstantvelocity", "At Constant Velocity"}},
            },
    };
}

// Descriptor runs while the base class's arguments are being evaluated, before the object's bases
// exist, so it has to stay static. The scenario list is needed only during this call.
PositionLoopParamsDeviceFeature::PositionLoopParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, const std::vector<ZORV_PositionLoopScenario>& scenarios,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(scenarios)) {}

}  // namespace Corvelin::MotionControl::Devices::Features
