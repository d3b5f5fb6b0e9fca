/*
 * Describes the panel lock as a single boolean setting carried in a message header instead of a
 * data record, and hands that description to the generic parameter feature.
 */
#include "devices/features/io/tesselmmilockdevicefeature.h"

#include <utility>

#include "devices/features/framework/valuetransforms.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// The field lies at offset 0 because the state is just the one byte that the header carries. The
// transform is needed since the device's values are 1 and 2: a plain zero or non-zero test would
// read Unlocked (2) as true.
ParameterFeatureDescriptor TesselMmiLockDeviceFeature::Descriptor() {
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_TESSELMMILOCK,
        .requestId = Ids::HCMSG_MOT_REQ_TESSELMMILOCK,
        .getId = Ids::HCMSG_MOT_GET_TESSELMMILOCK,
        .getMessageName = "HCMSG_MOT_GET_TESSELMMILOCK",
        .notificationId = ZORV_NotificationId_TesselMmiLockStateChanged,
        .withChannelWord = false,
        .rootName = "deviceControls",
        .rootDisplayName = "Device Controls",
        // Locked (1) reads true; true writes Locked, false Unlocked (2).
        .settings = {{SettingDefinition::Boolean(0, "lock", "Lock"), RecordField::Of<std::uint8_t>(0),
                      ValueTransforms::OneIsTrue()}},
        .headerValue = HeaderValueForm{.parameterByte = 2},
    };
}

// The table is fixed, so nothing but the firmware version and the command varies between
// instances.
TesselMmiLockDeviceFeature::TesselMmiLockDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
