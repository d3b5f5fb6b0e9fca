/*
 * Reads and sets digital outputs for two kinds of unit that differ in their message ids and
 * request parameter. The variant given at construction picks the ids once, and the other methods
 * use them without asking again. Replies and successful sets both end in StoreStates.
 */
#include "devices/features/io/digitaloutputsdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

// The reply is a bare header with no payload; the states sit in one of its parameter bytes.
constexpr std::size_t OutputsReplyLength = 6;
constexpr std::size_t StatesByte = 2;
constexpr std::byte RackRequestParameter{0x11};

}  // namespace

// Both reply ids are registered whatever the variant, and ProcessQelMessage sorts them out. The
// three ids are chosen from rack_, so rack_ must stay declared before them in the class.
DigitalOutputsDeviceFeature::DigitalOutputsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                         DigitalOutputsVariant variant,
                                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DigitalStatesDeviceFeature(std::move(requiredFirmwareVersion),
                                 {QelProcessorKey(Ids::HCMSG_MOD_GET_DIGOUTPUTS, 0),
                                  QelProcessorKey(Ids::HCMSG_RACK_GET_DIGOUTPUTS, 0)},
                                 std::move(command), sizeof(ZORV_DigitalOutput),
                                 ZORV_NotificationId_DigitalOutputsChanged),
      rack_(variant == DigitalOutputsVariant::Rack),
      setId_(rack_ ? Ids::HCMSG_RACK_SET_DIGOUTPUTS : Ids::HCMSG_MOD_SET_DIGOUTPUTS),
      requestId_(rack_ ? Ids::HCMSG_RACK_REQ_DIGOUTPUTS : Ids::HCMSG_MOD_REQ_DIGOUTPUTS),
      replyId_(rack_ ? Ids::HCMSG_RACK_GET_DIGOUTPUTS : Ids::HCMSG_MOD_GET_DIGOUTPUTS) {}

bool DigitalOutputsDeviceFeature::ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) {
    // A reply meant for the other variant is passed over without being stored or logged.
    if (messageId != replyId_) {
        return true;
    }
    if (packet.size() != OutputsReplyLength) {
        LogUnexpectedSize(replyId_, packet.size(), OutputsReplyLength);
        return false;
    }
    return StoreStates(packet.data() + StatesByte) == ResultCode::Success;
}

ResultCode DigitalOutputsDeviceFeature::GetDigitalOutputs(ZORV_DigitalOutput* states, std::chrono::milliseconds wait) {
    return GetStates(reinterpret_cast<std::byte*>(states), wait, requestId_,
                     rack_ ? RackRequestParameter : std::byte{0});
}

ResultCode DigitalOutputsDeviceFeature::SetDigitalOutputs(const ZORV_DigitalOutput& states) {
    if (!GetCommand().IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // The message has one byte for the states, and StoreStates reads from this same byte, so the
    // record must stay one byte long.
    const auto bits = static_cast<std::byte>(states);
    // Spans send and store, so concurrent sets are cached in the order they were sent.
    const SendLock::Held held(sendLock_);
    if (const ResultCode sent = GetCommand().SendHeaderMessage(setId_, bits, std::byte{0});
        sent != ResultCode::Success) {
        return sent;
    }
    // Reached only after a successful send; no reply is awaited.
    return StoreStates(&bits);
}

}  // namespace Corvelin::MotionControl::Devices::Features
