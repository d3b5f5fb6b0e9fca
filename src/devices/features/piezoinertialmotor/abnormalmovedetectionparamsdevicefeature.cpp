/*
 * Describes the abnormal move detection record as one integer setting and hands that description
 * to the shared parameter feature. Descriptor starts from a base built out of the sub-message
 * number, the request name and the change notification, then adds the group and the setting. The
 * constructor passes the result on, and GetParams and SetParams in the header work on the same
 * record type.
 */
#include "devices/features/piezoinertialmotor/abnormalmovedetectionparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "devices/features/framework/valuetransforms.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace {

constexpr std::uint16_t AbnormalMoveDetectionSubmessageId = 0x43;

}  // namespace

ParameterFeatureDescriptor AbnormalMoveDetectionParamsDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_AbnormalMoveDetectionParams;
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(AbnormalMoveDetectionSubmessageId, "Get_PZMOT_AMD",
                             ZORV_NotificationId_PiezoInertialMotorAbnormalMoveDetectionParamsChanged);
    // The group name is shared with the closed-loop features, so a setting name added here must
    // differ from those they put under it.
    descriptor.rootName = Settings::CommonNames::Group_Move;
    descriptor.rootDisplayName = Settings::CommonDisplayNames::Group_Move;
    descriptor.settings = {
        // The states are offered, not enforced: any value's low bits are sent.
        {SettingDefinition::Integer(0, "abnormalMoveDetection", "Abnormal Move Detection")
             .WithDiscreteValues({{ZORV_PZIM_AbnormalMoveDetectionState_Disabled, "Disabled"},
                                  {ZORV_PZIM_AbnormalMoveDetectionState_Enabled, "Enabled"}}),
         RecordField::Of<std::uint16_t>(offsetof(R, abnormalMoveDetection)), ValueTransforms::LowBits()},
    };
    return descriptor;
}

// Descriptor is static, so it can be called here before the base class exists.
AbnormalMoveDetectionParamsDeviceFeature::AbnormalMoveDetectionParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
