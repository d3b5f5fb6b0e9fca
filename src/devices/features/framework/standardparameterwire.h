#pragma once

#include <memory>

#include "devices/features/framework/parameterwire.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Plain messages: REQ header only (channel, parameter), GET and SET with the
// payload after the 6-byte header and the optional channel word; the reply's
// processor key is (getId, 0).
class StandardParameterWire : public ParameterWire {
public:
    explicit StandardParameterWire(std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : command_(std::move(command)) {}

    std::vector<QelProcessorKey> Keys(const ParameterFeatureDescriptor& descriptor) const override;
    void BindIds(const ParameterFeatureDescriptor& descriptor, ISetCommandKeysForProcessMessage& keys) override;
    bool IsInitialized() const override;
    std::size_t HeaderLength() const override { return 6; }
    bool CheckChannel(const std::vector<std::byte>& packet) const override;
    ResultCode Request(std::uint16_t requestId, std::byte parameter, std::chrono::milliseconds wait,
                       const IGetLastMessageProcessedAt& processor) override;
    ResultCode Send(std::uint16_t setId, const std::byte* payload, std::uint16_t length,
                    bool withChannelWord) override;
    ResultCode SendHeaderValue(std::uint16_t setId, std::byte value, std::uint8_t parameterByte) override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
