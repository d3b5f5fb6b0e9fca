/*
 * Sends plain messages to the module a command is bound to and, in the waiting forms, waits for
 * the reply. The sends copy the binding held by QelCommand, answer NotInitialized when it is not
 * set, and pass its stream to a QelMessageUtilities made for that one call. The waiting forms note
 * the time, send, and hand that time to WaitForResponse with the caller's processor.
 * InitializeComms therefore has to come before the first send.
 */
#include "protocol/standardqelcommand.h"

#include <utility>

#include "protocol/igetlastmessageprocessedat.h"
#include "protocol/addresses.h"
#include "transport/datastreams/idatastream.h"
#include "protocol/qelmessageutilities.h"

namespace Corvelin::MotionControl::Protocol::Qel {

// Qualified with the base's name because an unqualified call would call this override again
// without end.
bool StandardQelCommand::GetRemoteAddress(std::byte& address) { return QelCommand::GetRemoteAddress(address); }

bool StandardQelCommand::GetRemoteChannel(std::byte& channel) { return QelCommand::GetRemoteChannel(channel); }

bool StandardQelCommand::CheckChannel(const std::vector<std::byte>& packet) {
    return QelCommand::CheckChannel(packet);
}

bool StandardQelCommand::IsInitialized() { return QelCommand::IsInitialized(); }

void StandardQelCommand::InitializeComms(Devices::IGetRemoteAddress* address, Devices::IGetRemoteChannel* channel,
                                         std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    QelCommand::InitializeComms(address, channel, std::move(stream));
}

ResultCode StandardQelCommand::SendExtendedMessage(std::uint16_t messageId, const std::byte* data,
                                                   std::uint16_t length, bool withChannel) {
    // One copy of the binding supplies the check, the channel, the address and the stream, so a
    // send does not mix two bindings if InitializeComms runs on another thread in between.
    const Binding binding = GetBinding();
    if (!binding.initialized) {
        return ResultCode::NotInitialized;
    }
    const Utilities::QelMessageUtilities messageUtilities(binding.channel, binding.address);
    return messageUtilities.SendExtendedMessage(messageId, data, length, withChannel,
                                                HostControllerProtocol::Addresses::Host, binding.stream);
}

ResultCode StandardQelCommand::SendHeaderMessage(std::uint16_t messageId, std::byte param1, std::byte param2) {
    const Binding binding = GetBinding();
    if (!binding.initialized) {
        return ResultCode::NotInitialized;
    }
    const Utilities::QelMessageUtilities messageUtilities(binding.channel, binding.address);
    return messageUtilities.SendHeaderMessage(messageId, param1, param2, HostControllerProtocol::Addresses::Host,
                                              binding.stream);
}

// The short form puts the module's channel in the first parameter. For channel 1 and param2 5, the
// message carries 1 and then 5.
ResultCode StandardQelCommand::SendHeaderMessage(std::uint16_t messageId, std::byte param2) {
    std::byte channel{0};
    if (!QelCommand::GetRemoteChannel(channel)) {
        // A module that reports no channel is still sent to, with 0 in that place; whatever the
        // failed call left in the variable is dropped.
        channel = std::byte{0};
    }
    // The longer form tests the binding, so an unbound command still ends in NotInitialized here
    // despite the channel fallback above.
    return SendHeaderMessage(messageId, channel, param2);
}

// Each waiting form takes the time before it writes, so a reply processed
// while the write is still under way counts as the answer.

ResultCode StandardQelCommand::SendExtendedMessageAndWaitForResponse(
    std::uint16_t messageId, const std::byte* data, std::uint16_t length, bool withChannel,
    std::chrono::milliseconds maxWait, const Devices::Features::IGetLastMessageProcessedAt& processor) {
    const auto sentAt = Clock::now();
    if (const ResultCode sent = SendExtendedMessage(messageId, data, length, withChannel);
        sent != ResultCode::Success) {
        // A message that did not go out gets no reply, so the send's own code is returned at once
        // and maxWait is not spent.
        return sent;
    }
    return WaitForResponse(sentAt, maxWait, processor);
}

ResultCode StandardQelCommand::SendHeaderMessageAndWaitForResponse(
    std::uint16_t messageId, std::byte param1, std::byte param2, std::chrono::milliseconds maxWait,
    const Devices::Features::IGetLastMessageProcessedAt& processor) {
    const auto sentAt = Clock::now();
    if (const ResultCode sent = SendHeaderMessage(messageId, param1, param2); sent != ResultCode::Success) {
        return sent;
    }
    return WaitForResponse(sentAt, maxWait, processor);
}

ResultCode StandardQelCommand::SendHeaderMessageAndWaitForResponse(
    std::uint16_t messageId, std::byte param2, std::chrono::milliseconds maxWait,
    const Devices::Features::IGetLastMessageProcessedAt& processor) {
    const auto sentAt = Clock::now();
    if (const ResultCode sent = SendHeaderMessage(messageId, param2); sent != ResultCode::Success) {
        return sent;
    }
    return WaitForResponse(sentAt, maxWait, processor);
}

}  // namespace Corvelin::MotionControl::Protocol::Qel
