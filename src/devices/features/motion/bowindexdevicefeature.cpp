/*
 * Publishes the bow index as a single 16-bit setting and refuses S-curves on channels that do not
 * allow them. The same flag acts twice: Descriptor uses it to choose the values on offer, and
 * CheckBeforeSend uses it to stop a record before it is sent.
 */
#include "devices/features/motion/bowindexdevicefeature.h"

#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

DiscreteValues Profiles(bool sCurvesAllowed) {
    DiscreteValues values{{ZORV_BowIndex_Trapezoidal, "Trapezoidal"}};
    if (sCurvesAllowed) {
        // Relies on the S-curve enum values being contiguous; the label shows the enum's own
        // number.
        for (std::int64_t curve = ZORV_BowIndex_SCurve1; curve <= ZORV_BowIndex_SCurve18; ++curve) {
            values.emplace(curve, "S-Curve " + std::to_string(curve));
        }
    }
    return values;
}

}  // namespace

ParameterFeatureDescriptor BowIndexDeviceFeature::Descriptor(bool sCurvesAllowed) {
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_BOWINDEX,
        .requestId = Ids::HCMSG_MOT_REQ_BOWINDEX,
        .getId = Ids::HCMSG_MOT_GET_BOWINDEX,
        .getMessageName = "HCMSG_MOT_GET_BOWINDEX",
        .notificationId = ZORV_NotificationId_BowIndexChanged,
        .rootName = Settings::CommonNames::Group_Move,
        .rootDisplayName = Settings::CommonDisplayNames::Group_Move,
        .settings = {{SettingDefinition::Integer(0, "bowIndex", "Bow Index").WithDiscreteValues(Profiles(sCurvesAllowed)),
                      RecordField::Of<std::uint16_t>(0)}},
    };
}

// The base is built before sCurvesAllowed_, so Descriptor must be given the parameter and not the
// member.
BowIndexDeviceFeature::BowIndexDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                             bool sCurvesAllowed)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(sCurvesAllowed)),
      sCurvesAllowed_(sCurvesAllowed) {}

// With S-curves allowed the record is not even decoded, so any value passes; otherwise Trapezoidal
// alone does.
ResultCode BowIndexDeviceFeature::CheckBeforeSend(ParamsIndex, std::span<const std::byte> record) {
    return sCurvesAllowed_ || FromBytes(record) == ZORV_BowIndex_Trapezoidal ? ResultCode::Success
                                                                               : ResultCode::InvalidArgument;
}

}  // namespace Corvelin::MotionControl::Devices::Features
