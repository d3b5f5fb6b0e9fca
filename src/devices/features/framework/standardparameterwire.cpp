/*
 * Carries parameter messages in their plain form by forwarding to one shared command object, which
 * builds and sends the actual messages. A parameter feature takes its reply keys from the wire,
 * sends requests and new values through it, and has it check the channel of what arrives. The wire
 * adds no state or locking of its own and returns the command's result codes unchanged.
 */
#include "devices/features/framework/standardparameterwire.h"

namespace Corvelin::MotionControl::Devices::Features {

// The command must not be null, because the forwarding methods dereference it directly.
std::unique_ptr<ParameterWire> MakeParameterWire(std::shared_ptr<Protocol::Qel::IStandardQelCommand> command) {
    return std::make_unique<StandardParameterWire>(std::move(command));
}

std::vector<QelProcessorKey> StandardParameterWire::Keys(const ParameterFeatureDescriptor& descriptor) const {
    // The main reply id comes first and the others follow in descriptor order: getId 10 with
    // moreGetIds {11, 12} gives (10,0), (11,0), (12,0).
    std::vector<QelProcessorKey> keys{QelProcessorKey(descriptor.getId, 0)};
    for (const std::uint16_t id : descriptor.moreGetIds) {
        keys.emplace_back(id, 0);
    }
    return keys;
}

// Nothing to bind: the second half of each key is the constant 0, so the descriptor alone
// determines the keys.
void StandardParameterWire::BindIds(const ParameterFeatureDescriptor&, ISetCommandKeysForProcessMessage&) {}

bool StandardParameterWire::IsInitialized() const { return command_->IsInitialized(); }

bool StandardParameterWire::CheckChannel(const std::vector<std::byte>& packet) const {
    return command_->CheckChannel(packet);
}

ResultCode StandardParameterWire::Request(std::uint16_t requestId, std::byte parameter,
                                          std::chrono::milliseconds wait,
                                          const IGetLastMessageProcessedAt& processor) {
    return command_->SendHeaderMessageAndWaitForResponse(requestId, parameter, wait, processor);
}

ResultCode StandardParameterWire::Send(std::uint16_t setId, const std::byte* payload, std::uint16_t length,
                                       bool withChannelWord) {
    return command_->SendExtendedMessage(setId, payload, length, withChannelWord);
}

ResultCode StandardParameterWire::SendHeaderValue(std::uint16_t setId, std::byte value,
                                                  std::uint8_t parameterByte) {
    // Only a parameterByte of exactly 1 selects the overload with an explicit zero after the
    // value; 0, 2 and the rest take the shorter one.
    return parameterByte == 1 ? command_->SendHeaderMessage(setId, value, std::byte{0})
                              : command_->SendHeaderMessage(setId, value);
}

}  // namespace Corvelin::MotionControl::Devices::Features
