#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "utilities/resultcode.h"
#include "devices/features/framework/parameterfeaturedescriptor.h"
#include "protocol/igetlastmessageprocessedat.h"
#include "protocol/isetcommandkeysforprocessmessage.h"
#include "protocol/istandardqelcommand.h"
#include "protocol/isubmessageqelcommand.h"
#include "protocol/qelprocessorkey.h"

namespace Corvelin::MotionControl::Devices::Features {

// How a parameter feature's messages travel with one kind of command object:
// the processor keys, the request, the set and the header in front of a
// reply's payload. The feature owns its wire; the wire shares the command
// with the feature. Called on the threads that call the feature; each call
// may block only as long as the command does.
class ParameterWire {
public:
    virtual ~ParameterWire() = default;

    // The reply's processor keys, or none when BindIds hands them over.
    virtual std::vector<QelProcessorKey> Keys(const ParameterFeatureDescriptor& descriptor) const = 0;
    virtual void BindIds(const ParameterFeatureDescriptor& descriptor, ISetCommandKeysForProcessMessage& keys) = 0;

    virtual bool IsInitialized() const = 0;
    // Bytes in front of the channel word (or the payload) of a reply.
    virtual std::size_t HeaderLength() const = 0;
    virtual bool CheckChannel(const std::vector<std::byte>& packet) const = 0;

    // REQ with the channel in parameter byte 1 and `parameter` in byte 2;
    // waits as the command does.
    virtual ResultCode Request(std::uint16_t requestId, std::byte parameter, std::chrono::milliseconds wait,
                               const IGetLastMessageProcessedAt& processor) = 0;
    // SET with `length` payload bytes, after the channel word when asked.
    virtual ResultCode Send(std::uint16_t setId, const std::byte* payload, std::uint16_t length,
                            bool withChannelWord) = 0;
    // A header-only SET carrying `value` in parameter byte `parameterByte`
    // (2: channel in byte 1; 1: 0 in byte 2). 10 where the command has no
    // header messages.
    virtual ResultCode SendHeaderValue(std::uint16_t setId, std::byte value, std::uint8_t parameterByte) = 0;
};

// The wire of each command interface.
std::unique_ptr<ParameterWire> MakeParameterWire(std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
std::unique_ptr<ParameterWire> MakeParameterWire(std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);

}  // namespace Corvelin::MotionControl::Devices::Features
