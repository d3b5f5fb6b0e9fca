/*
 * Picks the message id from the variant fixed at construction, sends it as a header-only message
 * and hands the result of the send back unchanged.
 */
#include "devices/features/drive/restorefactorydefaultsdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

RestoreFactoryDefaultsDeviceFeature::RestoreFactoryDefaultsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, RestoreFactoryDefaultsVariant variant,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {}, command), command_(std::move(command)), variant_(variant) {}

ResultCode RestoreFactoryDefaultsDeviceFeature::RestoreFactoryDefaults() {
    std::uint16_t id = 0;
    switch (variant_) {
    case RestoreFactoryDefaultsVariant::Motor:
        id = Ids::HCMSG_MOT_RESTORE_FACTORYDEFAULTS;
        break;
    case RestoreFactoryDefaultsVariant::Piezo:
        id = Ids::HCMSG_PZ_RESTORE_FACTORYDEFAULTS;
        break;
    // Reached when the stored value is neither 1 nor 2, for example a 0 cast to the enum.
    // Returning here keeps the initial id of 0 from being sent.
    default:
        return ResultCode::InternalError;
    }
    // The command answers 19 itself while it is not bound.
    return command_->SendHeaderMessage(id, std::byte{0});
}

}  // namespace Corvelin::MotionControl::Devices::Features
