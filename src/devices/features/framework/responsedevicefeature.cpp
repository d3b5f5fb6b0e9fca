/*
 * Decodes a 6-byte message into a ZORV_Response and hands it to the base class, which keeps the
 * latest one. ProcessQelMessage takes the fields from the header bytes and passes them through
 * ProcessResponse to StoreRecord, while GetResponse reads the stored copy back through CopyRecord.
 */
#include "devices/features/framework/responsedevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

constexpr std::size_t ExpectedPacketLength = 6;
constexpr std::size_t ChannelIdentIndex = 2;
constexpr std::size_t CodeIndex = 3;

}  // namespace

ResponseDeviceFeature::ResponseDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                             std::shared_ptr<IStatusItemStore> itemStore,
                                             const ResponseErrorMap& errorMap,
                                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ResponseRecordDeviceFeature(requiredFirmwareVersion,
                                  {CommandIds::HCMSG_HW_RESPONSE, sizeof(ZORV_Response),
                                   ZORV_NotificationId_ResponseChanged, false},
                                  std::move(itemStore), errorMap, std::move(command)) {}

bool ResponseDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) {
    // The exact size check comes first because the packet is indexed without bounds checks below.
    if (packet.size() != ExpectedPacketLength) {
        LogUnexpectedSize(CommandIds::HCMSG_HW_RESPONSE, packet.size(), ExpectedPacketLength);
        return false;
    }
    ZORV_Response response{};
    response.channelIdent = std::to_integer<std::uint16_t>(packet[ChannelIdentIndex]);
    // One byte is widened to 16 bits, so 0x80 becomes 0x0080 and can never equal the base's
    // no-error code 0x8000.
    response.code = std::to_integer<std::uint16_t>(packet[CodeIndex]);
    // An unchanged response also counts as processed, since StoreRecord returns Success for it.
    return ProcessResponse(response) == ResultCode::Success;
}

ResultCode ResponseDeviceFeature::ProcessResponse(const ZORV_Response& response) {
    // StoreRecord reads exactly sizeof(ZORV_Response) bytes here, the record length given to the
    // base in the constructor.
    return StoreRecord(reinterpret_cast<const std::byte*>(&response));
}

ResultCode ResponseDeviceFeature::GetResponse(ZORV_Response& response) {
    return CopyRecord(reinterpret_cast<std::byte*>(&response));
}

}  // namespace Corvelin::MotionControl::Devices::Features
