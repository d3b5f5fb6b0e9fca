/*
 * Turns one request to persist a parameter group into one or more HCMSG_MOT_SET_EEPROMPARAMS
 * messages. PersistParams checks the command and decides which ids go out, and SendPersist builds
 * and sends the message for a single id.
 */
#include "devices/features/framework/persistparamsdevicefeature.h"

#include <array>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

// The base takes a copy of command and is initialised before command_, so the move comes last and
// empties nothing still needed.
PersistParamsDeviceFeature::PersistParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                       std::vector<ZORV_ParameterGroupId> groups,
                                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {}, command), groups_(std::move(groups)), command_(std::move(command)) {}

ResultCode PersistParamsDeviceFeature::PersistParams(ZORV_ParameterGroupId group) {
    if (!command_ || !command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // A nonzero group is sent as given, even when groups_ does not list it.
    if (group != 0 || groups_.empty()) {
        return SendPersist(group);
    }
    for (const ZORV_ParameterGroupId listed : groups_) {
        // Nothing is rolled back: with groups 3, 7 and 9, a failure at 7 leaves 3 sent and 9
        // unsent.
        if (const ResultCode result = SendPersist(listed); result != ResultCode::Success) {
            return result;
        }
    }
    return ResultCode::Success;
}

ResultCode PersistParamsDeviceFeature::SendPersist(ZORV_ParameterGroupId group) {
    // The data: the channel word, then the group id.
    const std::array<std::byte, 2> payload{byteUtilities_.LeastSignificantByte(group),
                                           byteUtilities_.MostSignificantByte(group)};
    return command_->SendExtendedMessage(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_SET_EEPROMPARAMS,
                                         payload.data(), static_cast<std::uint16_t>(payload.size()), true);
}

}  // namespace Corvelin::MotionControl::Devices::Features
