/*
 * Adapts a sub-message command to the ParameterWire interface, so that a parameter feature can use
 * it like any other wire. BindIds hands the descriptor's ids to the command once; requests and
 * sends then rely on those bound ids and ignore the ones passed in. The command must not be null,
 * because the forwarding methods use it unchecked.
 */
#include "devices/features/framework/submessageparameterwire.h"

namespace Corvelin::MotionControl::Devices::Features {

std::unique_ptr<ParameterWire> MakeParameterWire(std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command) {
    return std::make_unique<SubmessageParameterWire>(std::move(command));
}

// Empty because the key is not announced here: the command reports it through `keys` in BindIds.
std::vector<QelProcessorKey> SubmessageParameterWire::Keys(const ParameterFeatureDescriptor&) const { return {}; }

void SubmessageParameterWire::BindIds(const ParameterFeatureDescriptor& descriptor,
                                      ISetCommandKeysForProcessMessage& keys) {
    command_->InitializeCommandIds(descriptor.subMessageId, descriptor.setId, descriptor.requestId,
                                   descriptor.getId, keys);
}

bool SubmessageParameterWire::IsInitialized() const { return command_->IsInitialized(); }

bool SubmessageParameterWire::CheckChannel(const std::vector<std::byte>& packet) const {
    return command_->CheckChannel(packet);
}

ResultCode SubmessageParameterWire::Request(std::uint16_t, std::byte, std::chrono::milliseconds wait,
                                            const IGetLastMessageProcessedAt& processor) {
    return command_->SendRequestMessageAndWaitForResponse(wait, processor);
}

ResultCode SubmessageParameterWire::Send(std::uint16_t, const std::byte* payload, std::uint16_t length,
                                         bool withChannelWord) {
    return command_->SendSetMessage(payload, length, withChannelWord);
}

// Sends nothing and reports an error, as this wire has no form for a value carried in the header.
ResultCode SubmessageParameterWire::SendHeaderValue(std::uint16_t, std::byte, std::uint8_t) {
    return ResultCode::InternalError;
}

}  // namespace Corvelin::MotionControl::Devices::Features
