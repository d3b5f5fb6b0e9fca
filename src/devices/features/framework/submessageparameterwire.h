#pragma once

#include <memory>

#include "devices/features/framework/parameterwire.h"
#include "protocol/isubmessageqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Sub-message blocks: the command object knows the three shared ids and the
// block's sub-message id, which follows the header in GET and SET, and it
// names the reply's processor key when the ids are bound. Requests carry no
// parameter of the feature's own.
class SubmessageParameterWire : public ParameterWire {
public:
    explicit SubmessageParameterWire(std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
        : command_(std::move(command)) {}

    std::vector<QelProcessorKey> Keys(const ParameterFeatureDescriptor& descriptor) const override;
    void BindIds(const ParameterFeatureDescriptor& descriptor, ISetCommandKeysForProcessMessage& keys) override;
    bool IsInitialized() const override;
    std::size_t HeaderLength() const override { return 8; }
    bool CheckChannel(const std::vector<std::byte>& packet) const override;
    ResultCode Request(std::uint16_t requestId, std::byte parameter, std::chrono::milliseconds wait,
                       const IGetLastMessageProcessedAt& processor) override;
    ResultCode Send(std::uint16_t setId, const std::byte* payload, std::uint16_t length,
                    bool withChannelWord) override;
    ResultCode SendHeaderValue(std::uint16_t setId, std::byte value, std::uint8_t parameterByte) override;

private:
    const std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
