/*
 * Describes the profile mode and jerk of a channel to the generic parameter feature, with the
 * S-curve profile as an option. The one constructor flag acts in two places: Descriptor drops
 * S-curve from the listed values, and CheckBeforeSend refuses a record that asks for it.
 */
#include "devices/features/drive/profilemodeparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

ParameterFeatureDescriptor ProfileModeParamsDeviceFeature::Descriptor(bool sCurveAllowed) {
    using R = ZORV_ProfileModeParams;
    // The full set is built first and trimmed afterwards, so the other three profiles are offered
    // whatever the flag says.
    DiscreteValues profiles{{ZORV_ProfileMode_Trapezoidal, "Trapezoidal"},
                            {ZORV_ProfileMode_VelocityContouring, "Velocity Contouring"},
                            {ZORV_ProfileMode_SCurve, "S-Curve"},
                            {ZORV_ProfileMode_ElectronicGear, "Electronic Gear"}};
    if (!sCurveAllowed) {
        profiles.erase(ZORV_ProfileMode_SCurve);
    }
    // Jerk may use the whole unsigned 32-bit range; its upper bound, 4294967295, needs a 64-bit
    // literal. The profile list is moved into its setting, so `profiles` must not be read after
    // that.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_PROFILEMODEPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_PROFILEMODEPARAMS,
        .getId = Ids::HCMSG_MOT_GET_PROFILEMODEPARAMS,
        .getMessageName = "HCMSG_MOT_GET_PROFILEMODEPARAMS",
        .notificationId = ZORV_NotificationId_ProfileModeParamsChanged,
        .rootName = Settings::CommonNames::Group_Move,
        .rootDisplayName = Settings::CommonDisplayNames::Group_Move,
        .settings =
            {
                {SettingDefinition::Integer(0, "jerk", "Jerk")
                     .WithUnits(Converters::ConversionMeasure::Jerk,
                                Converters::ConverterUnit::MillimetresPerSecondPerSecondPerSecond)
                     .WithRange(0, 4294967295LL),
                 RecordField::Of<std::uint32_t>(offsetof(R, jerk))},
                {SettingDefinition::Integer(1, "profile", "Profile").WithDiscreteValues(std::move(profiles)),
                 RecordField::Of<std::uint16_t>(offsetof(R, profile))},
            },
    };
}

// The base class is built before sCurveAllowed_ is set, so Descriptor gets the parameter and not
// the member.
ProfileModeParamsDeviceFeature::ProfileModeParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
    bool sCurveAllowed)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(sCurveAllowed)),
      sCurveAllowed_(sCurveAllowed) {}

// Tests the record's own bytes, so the refusal does not depend on the setting's list of values.
// The index is ignored, and jerk is not examined. When S-curve is allowed, the record is not even
// decoded.
ResultCode ProfileModeParamsDeviceFeature::CheckBeforeSend(ParamsIndex, std::span<const std::byte> record) {
    if (!sCurveAllowed_ && FromBytes(record).profile == ZORV_ProfileMode_SCurve) {
        return ResultCode::InvalidArgument;
    }
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
