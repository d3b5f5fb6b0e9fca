/*
 * Reads and sets the loop mode of a piezo channel and limits it to the modes given at
 * construction. That list is used twice: Descriptor() turns it into the choices of the setting,
 * and CheckBeforeSend compares each outgoing record with it. The mode is a single byte carried in
 * the message header, not in a data record.
 */
#include "devices/features/piezo/positioncontrolmodedevicefeature.h"

#include <algorithm>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace {

namespace LoopModeIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// The display texts of the modes that have one.
DiscreteValues LoopModeDisplayTexts(const std::vector<ZORV_PZ_PositionControlMode>& allowed) {
    DiscreteValues texts;
    for (const ZORV_PZ_PositionControlMode mode : allowed) {
        switch (mode) {
            case ZORV_PositionControlMode_OpenLoop:
                texts[mode] = "Open Loop";
                break;
            case ZORV_PositionControlMode_ClosedLoop:
                texts[mode] = "Closed Loop";
                break;
            case ZORV_PositionControlMode_OpenLoopSmooth:
                texts[mode] = "Open Loop Smooth";
                break;
            case ZORV_PositionControlMode_ClosedLoopSmooth:
                texts[mode] = "Closed Loop Smooth";
                break;
            // A mode without a text is left out of the choices but stays allowed, since the check
            // before sending uses the full list.
            default:
                break;
        }
    }
    return texts;
}

}  // namespace

ParameterFeatureDescriptor PositionControlModeDeviceFeature::Descriptor(
    const std::vector<ZORV_PZ_PositionControlMode>& allowed) {
    // The record is just the mode byte, hence the field at offset 0 and no channel word.
    // headerValue places that byte in parameter byte 2 of the header, and checkReplyChannel makes
    // a reply count only for this channel.
    return ParameterFeatureDescriptor{
        .setId = LoopModeIds::HCMSG_PZ_SET_POSCONTROLMODE,
        .requestId = LoopModeIds::HCMSG_PZ_REQ_POSCONTROLMODE,
        .getId = LoopModeIds::HCMSG_PZ_GET_POSCONTROLMODE,
        .getMessageName = "HCMSG_PZ_GET_POSCONTROLMODE",
        .notificationId = ZORV_NotificationId_PositionControlModeChanged,
        .withChannelWord = false,
        .rootName = Settings::CommonNames::Group_ControlLoops,
        .rootDisplayName = Settings::CommonDisplayNames::Group_ControlLoops,
        .settings = {{SettingDefinition::Integer(PositionControlModeSettingsKeys::LoopMode,
                                                 Settings::CommonNames::LoopMode,
                                                 Settings::CommonDisplayNames::LoopMode)
                          .WithDiscreteValues(LoopModeDisplayTexts(allowed)),
                      RecordField::Of<std::uint8_t>(0)}},
        .checkReplyChannel = true,
        .headerValue = HeaderValueForm{.parameterByte = 2},
    };
}

// Descriptor(allowed) runs while the base is initialized, before allowed is moved into allowed_.
// The base must therefore not take the list by move, or the check would later find it empty.
PositionControlModeDeviceFeature::PositionControlModeDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::vector<ZORV_PZ_PositionControlMode> allowed,
    std::chrono::milliseconds settleTime, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(allowed)),
      allowed_(std::move(allowed)),
      settleTime_(settleTime) {}

// Expects a record of at least one byte. With open and closed loop allowed, a closed loop smooth
// record is not found and gives DeviceNotSupported; an empty list refuses every mode.
ResultCode PositionControlModeDeviceFeature::CheckBeforeSend(ParamsIndex, std::span<const std::byte> record) {
    const auto mode = std::to_integer<ZORV_PZ_PositionControlMode>(record[0]);
    return std::find(allowed_.begin(), allowed_.end(), mode) != allowed_.end() ? ResultCode::Success
                                                                               : ResultCode::DeviceNotSupported;
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
