#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/resultcode.h"
#include "protocol/igetlastmessageprocessedat.h"
#include "protocol/isetcommandkeysforprocessmessage.h"
#include "devices/features/framework/parameterfeaturedescriptor.h"
#include "protocol/qelprocessorkey.h"
#include "protocol/istandardqelcommand.h"
#include "protocol/isubmessageqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// How a parameter feature's record travels with one kind of command object:
// the processor key, the request, the set and where the record starts in a
// reply. One specialisation per command interface.
template <typename Command>
struct ParameterWire;

// Plain messages: REQ header only (channel, 0), GET and SET with the record
// after the 6-byte header and the optional channel word.
template <>
struct ParameterWire<Protocol::Qel::IStandardQelCommand> {
    static constexpr std::size_t HeaderLength = 6;

    static std::vector<QelProcessorKey> Keys(const ParameterFeatureDescriptor& descriptor) {
        return {QelProcessorKey(descriptor.getId, 0)};
    }
    static void BindIds(Protocol::Qel::IStandardQelCommand&, const ParameterFeatureDescriptor&,
                        ISetCommandKeysForProcessMessage&) {}
    static ResultCode Request(Protocol::Qel::IStandardQelCommand& command,
                              const ParameterFeatureDescriptor& descriptor, std::chrono::milliseconds wait,
                              const IGetLastMessageProcessedAt& processor) {
        return command.SendHeaderMessageAndWaitForResponse(descriptor.requestId, std::byte{0}, wait, processor);
    }
    static ResultCode Send(Protocol::Qel::IStandardQelCommand& command, const ParameterFeatureDescriptor& descriptor,
                           const std::byte* record, std::uint16_t length) {
        return command.SendExtendedMessage(descriptor.setId, record, length, descriptor.withChannelWord);
    }
};

// Sub-message blocks: the command object knows the ids and the block's
// sub-message id, which follows the header in GET and SET.
template <>
struct ParameterWire<Protocol::Qel::ISubmessageQelCommand> {
    static constexpr std::size_t HeaderLength = 8;

    // The command object hands the key over in BindIds.
    static std::vector<QelProcessorKey> Keys(const ParameterFeatureDescriptor&) { return {}; }
    static void BindIds(Protocol::Qel::ISubmessageQelCommand& command, const ParameterFeatureDescriptor& descriptor,
                        ISetCommandKeysForProcessMessage& keys) {
        command.InitializeCommandIds(descriptor.subMessageId, descriptor.setId, descriptor.requestId,
                                     descriptor.getId, keys);
    }
    static ResultCode Request(Protocol::Qel::ISubmessageQelCommand& command, const ParameterFeatureDescriptor&,
                              std::chrono::milliseconds wait, const IGetLastMessageProcessedAt& processor) {
        return command.SendRequestMessageAndWaitForResponse(wait, processor);
    }
    static ResultCode Send(Protocol::Qel::ISubmessageQelCommand& command,
                           const ParameterFeatureDescriptor& descriptor, const std::byte* record,
                           std::uint16_t length) {
        return command.SendSetMessage(record, length, descriptor.withChannelWord);
    }
};

}  // namespace Corvelin::MotionControl::Devices::Features
