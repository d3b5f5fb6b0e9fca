/*
 * Sends the set and request messages of one sub-message block and waits for their replies when
 * asked to. Two independent steps prepare the object: InitializeCommandIds stores the block's ids
 * and registers the key its replies arrive under, and InitializeComms binds the address, channel
 * and stream. Each send takes its own copy of the binding and of the ids, so no lock of this class
 * is held during the write. The waiting forms send first and then pass the earlier start time to
 * WaitForResponse.
 */
#include "protocol/submessageqelcommand.h"

#include <utility>

#include "protocol/igetlastmessageprocessedat.h"
#include "protocol/isetcommandkeysforprocessmessage.h"
#include "protocol/addresses.h"
#include "protocol/qelmessageutilities.h"
#include "transport/datastreams/idatastream.h"

namespace Corvelin::MotionControl::Protocol::Qel {

bool SubmessageQelCommand::GetRemoteAddress(std::byte& address) { return QelCommand::GetRemoteAddress(address); }

bool SubmessageQelCommand::GetRemoteChannel(std::byte& channel) { return QelCommand::GetRemoteChannel(channel); }

bool SubmessageQelCommand::CheckChannel(const std::vector<std::byte>& packet) {
    return QelCommand::CheckChannel(packet);
}

bool SubmessageQelCommand::IsInitialized() { return QelCommand::IsInitialized() && idsInitialized_.load(); }

void SubmessageQelCommand::InitializeComms(Devices::IGetRemoteAddress* address, Devices::IGetRemoteChannel* channel,
                                           std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    QelCommand::InitializeComms(address, channel, std::move(stream));
}

SubmessageQelCommand::Ids SubmessageQelCommand::GetIds() const {
    // The four ids are copied under one lock, so a caller cannot see a new request id beside an
    // old sub-message id.
    std::lock_guard lock(idsMutex_);
    return ids_;
}

void SubmessageQelCommand::InitializeCommandIds(std::uint16_t subMessageId, std::uint16_t setId,
                                                std::uint16_t requestId, std::uint16_t getId,
                                                Devices::Features::ISetCommandKeysForProcessMessage& keys) {
    {
        // This lock must end before the registration below: GetProcessorKeys takes the same mutex
        // through GetIds, and a std::mutex must not be locked twice by one thread.
        std::lock_guard lock(idsMutex_);
        ids_ = Ids{subMessageId, setId, requestId, getId};
    }
    keys.SetCommandKeysForProcessMessage(GetProcessorKeys());
    // Set last, so IsInitialized() cannot turn true before the ids are stored and the reply key
    // has been handed over.
    idsInitialized_.store(true);
}

std::vector<Devices::QelProcessorKey> SubmessageQelCommand::GetProcessorKeys() {
    const Ids ids = GetIds();
    // Replies come back under the get id, so the key pairs that id with the sub-message id; the
    // set and request ids play no part in matching.
    return {Devices::QelProcessorKey(ids.getId, ids.subMessageId)};
}

ResultCode SubmessageQelCommand::SendRequestMessage() {
    const Binding binding = GetBinding();
    if (!binding.initialized) {
        return ResultCode::NotInitialized;
    }
    std::byte channel{0};
    // The request carries the channel as its second parameter, so without one nothing is sent.
    // There is no fallback to channel 0.
    if (binding.channel == nullptr || !binding.channel->GetRemoteChannel(channel)) {
        return ResultCode::NotInitialized;
    }
    const Ids ids = GetIds();
    // The request has room for the low byte of the sub-message id only.
    const auto subMessageIdLow = static_cast<std::byte>(ids.subMessageId & 0xFFu);
    const Utilities::QelMessageUtilities messageUtilities(binding.channel, binding.address);
    // For sub-message id 0x0123 the first parameter is 0x23.
    return messageUtilities.SendHeaderMessage(ids.requestId, subMessageIdLow, channel,
                                              HostControllerProtocol::Addresses::Host, binding.stream);
}

ResultCode SubmessageQelCommand::SendSetMessage(const std::byte* data, std::uint16_t length, bool withChannel) {
    const Binding binding = GetBinding();
    if (!binding.initialized) {
        return ResultCode::NotInitialized;
    }
    const Ids ids = GetIds();
    const Utilities::QelMessageUtilities messageUtilities(binding.channel, binding.address);
    // Unlike the request, this passes the whole 16-bit sub-message id on.
    return messageUtilities.SendExtendedSubmessage(ids.setId, ids.subMessageId, data, length,
                                                   HostControllerProtocol::Addresses::Host, binding.stream,
                                                   withChannel);
}

// The waiting forms take the time before they write, so a reply processed
// while the write is still under way counts as the answer.

ResultCode SubmessageQelCommand::SendSetMessageAndWaitForResponse(
    const std::byte* data, std::uint16_t length, std::chrono::milliseconds maxWait,
    const Devices::Features::IGetLastMessageProcessedAt& processor, bool withChannel) {
    const auto sentAt = Clock::now();
    if (const ResultCode sent = SendSetMessage(data, length, withChannel); sent != ResultCode::Success) {
        // Nothing was asked of the module, so there is no reply to wait for.
        return sent;
    }
    return WaitForResponse(sentAt, maxWait, processor);
}

ResultCode SubmessageQelCommand::SendRequestMessageAndWaitForResponse(
    std::chrono::milliseconds maxWait, const Devices::Features::IGetLastMessageProcessedAt& processor) {
    const auto sentAt = Clock::now();
    if (const ResultCode sent = SendRequestMessage(); sent != ResultCode::Success) {
        return sent;
    }
    return WaitForResponse(sentAt, maxWait, processor);
}

}  // namespace Corvelin::MotionControl::Protocol::Qel
