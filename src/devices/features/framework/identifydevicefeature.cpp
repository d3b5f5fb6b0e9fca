#include "devices/features/framework/identifydevicefeature.h"

#include <utility>

#include "protocol/addresses.h"
#include "protocol/commandids.h"
#include "protocol/qelmessageutilities.h"
#include "transport/datastreams/idatastream.h"

namespace Corvelin::MotionControl::Devices::Features {

IdentifyDeviceFeature::IdentifyDeviceFeature(FirmwareVersion requiredFirmwareVersion, bool rack)
    : requiredFirmwareVersion_(requiredFirmwareVersion), rack_(rack) {}

std::vector<QelProcessorKey> IdentifyDeviceFeature::GetCommandKeysForProcessMessage() const { return {}; }

const FirmwareVersion& IdentifyDeviceFeature::GetRequiredFirmwareVersion() const { return requiredFirmwareVersion_; }

void IdentifyDeviceFeature::InitializeQelMessageProcessor(std::shared_ptr<Logging::IAddTextToLog> /*logger*/,
                                                          IGetRemoteAddress* address, IGetRemoteChannel* channel,
                                                          std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    std::lock_guard lock(bindingMutex_);
    binding_ = Binding{true, std::move(stream), address, channel};
}

bool IdentifyDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& /*packet*/) {
    return false;
}

void IdentifyDeviceFeature::SetLastMessageProcessedAt(std::chrono::steady_clock::time_point time) {
    lastMessageProcessedAt_.store(time.time_since_epoch().count());
}

bool IdentifyDeviceFeature::IsQelMessageProcessorInitialized() const { return GetBinding().initialized; }

IdentifyDeviceFeature::Binding IdentifyDeviceFeature::GetBinding() const {
    std::lock_guard lock(bindingMutex_);
    return binding_;
}

ResultCode IdentifyDeviceFeature::Identify() {
    const Binding binding = GetBinding();
    if (!binding.initialized) {
        return ResultCode::NotInitialized;
    }
    std::byte channel{0};
    if (rack_) {
        const Utilities::QelMessageUtilities messageUtilities(binding.channel, binding.address);
        if (!messageUtilities.GetBenchtopLogicalChannelNumber(channel)) {
            return ResultCode::InternalError;
        }
    }
    return RackIdentify(channel);
}

ResultCode IdentifyDeviceFeature::RackIdentify(const std::byte& channel) {
    const Binding binding = GetBinding();
    if (!binding.initialized) {
        return ResultCode::InternalError;
    }
    // A rack identifies its bays through the motherboard.
    IGetRemoteAddress* destination = rack_ ? &motherboardAddressProvider_ : binding.address;
    const Utilities::QelMessageUtilities messageUtilities(binding.channel, destination);
    return messageUtilities.SendHeaderMessage(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOD_IDENTIFY,
                                              channel, std::byte{0},
                                              Protocol::Qel::HostControllerProtocol::Addresses::Host, binding.stream);
}

}  // namespace Corvelin::MotionControl::Devices::Features
