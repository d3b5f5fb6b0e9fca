/*
 * Checks and unpacks a message that carries a full ZORV_RichResponse after its header, then leaves
 * storage, notification and error items to the base class. ProcessQelMessage filters by size and
 * channel before ProcessRichResponse passes the record to StoreRecord. GetRichResponse copies the
 * latest record out.
 */
#include "devices/features/framework/richresponsedevicefeature.h"

#include <cstring>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

constexpr std::size_t RichResponseHeaderLength = 6;
constexpr std::size_t RichResponsePacketLength = RichResponseHeaderLength + sizeof(ZORV_RichResponse);

}  // namespace

RichResponseDeviceFeature::RichResponseDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                     std::shared_ptr<IStatusItemStore> itemStore,
                                                     const ResponseErrorMap& errorMap,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ResponseRecordDeviceFeature(requiredFirmwareVersion,
                                  {CommandIds::HCMSG_HW_RICHRESPONSE,
                                   sizeof(ZORV_RichResponse), ZORV_NotificationId_RichResponseChanged, true},
                                  std::move(itemStore), errorMap, std::move(command)) {}

bool RichResponseDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) {
    if (packet.size() != RichResponsePacketLength) {
        LogUnexpectedSize(CommandIds::HCMSG_HW_RICHRESPONSE, packet.size(), RichResponsePacketLength);
        return false;
    }
    // Without a command the channel cannot be checked, so the record is dropped.
    if (!command_ || !command_->CheckChannel(packet)) {
        return false;
    }
    ZORV_RichResponse response{};
    // Copied rather than cast in place, as the bytes after the header need not be aligned for the
    // struct. The code, at offset 2 of the record, comes from packet bytes 8 and 9.
    std::memcpy(&response, packet.data() + RichResponseHeaderLength, sizeof(response));
    return ProcessRichResponse(response) == ResultCode::Success;
}

ResultCode RichResponseDeviceFeature::ProcessRichResponse(const ZORV_RichResponse& response) {
    // The comparison in StoreRecord covers the whole struct, so a change in any byte after the
    // code also raises the notification.
    return StoreRecord(reinterpret_cast<const std::byte*>(&response));
}

ResultCode RichResponseDeviceFeature::GetRichResponse(ZORV_RichResponse& response) {
    return CopyRecord(reinterpret_cast<std::byte*>(&response));
}

}  // namespace Corvelin::MotionControl::Devices::Features
