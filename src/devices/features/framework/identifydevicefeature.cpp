/*
 * Sends the identify message in two steps: Identify settles the channel byte, then RackIdentify
 * picks the destination and writes. Callers that already know the channel can use RackIdentify
 * directly.
 */
#include "devices/features/framework/identifydevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

IdentifyDeviceFeature::IdentifyDeviceFeature(FirmwareVersion requiredFirmwareVersion, bool rack)
    : BareSenderDeviceFeature(std::move(requiredFirmwareVersion)), rack_(rack) {}

ResultCode IdentifyDeviceFeature::Identify() {
    if (!IsQelMessageProcessorInitialized()) {
        return ResultCode::NotInitialized;
    }
    std::byte channel{0};
    // A standalone controller skips the lookup and sends channel 0. For a rack bay a failed lookup
    // ends the call, since 0 would not name the bay.
    if (rack_ && !BoundMessageUtilities().GetBenchtopLogicalChannelNumber(channel)) {
        return ResultCode::InternalError;
    }
    return RackIdentify(channel);
}

ResultCode IdentifyDeviceFeature::RackIdentify(const std::byte& channel) {
    // A rack identifies its bays through the motherboard.
    return SendHeader(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOD_IDENTIFY, channel, std::byte{0},
                      ResultCode::InternalError, rack_ ? &motherboardAddressProvider_ : nullptr);
}

}  // namespace Corvelin::MotionControl::Devices::Features
