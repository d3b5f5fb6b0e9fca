#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "utilities/resultcode.h"
#include "protocol/qelprocessorkey.h"
#include "protocol/iinitializecommandids.h"
#include "protocol/iqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {
class IGetLastMessageProcessedAt;
}  // namespace Corvelin::MotionControl::Devices::Features

namespace Corvelin::MotionControl::Protocol::Qel {

// The command object of a feature that owns one parameter block behind the
// sub-message ids (set 0x08C0, request 0x08C1, get 0x08C2), the block being
// named by a 16-bit sub-message id.
//
// Results: 19 before the command is bound; the request also gives 19 without
// a remote channel and 5 without a remote address; the set gives 5 without a
// remote address or remote channel (the channel is needed even without the
// channel word), 12 for a null payload with a length or a payload too long
// for the 16-bit data length; else either gives the stream's own write
// result. Nothing is written unless the result is 0. The waiting
// forms follow the rules of IStandardQelCommand, also as to threads and
// blocking.
class ISubmessageQelCommand : public IQelCommand, public IInitializeCommandIds {
public:
    ~ISubmessageQelCommand() override = default;

    // Sends the set message: the sub-message id, the channel word when
    // `withChannel`, then `length` payload bytes from `data`.
    virtual ResultCode SendSetMessage(const std::byte* data, std::uint16_t length, bool withChannel) = 0;
    // Note the channel flag comes last here.
    virtual ResultCode SendSetMessageAndWaitForResponse(
        const std::byte* data, std::uint16_t length, std::chrono::milliseconds maxWait,
        const Devices::Features::IGetLastMessageProcessedAt& processor, bool withChannel) = 0;

    // Sends the header-only request: the low byte of the sub-message id,
    // then the remote channel.
    virtual ResultCode SendRequestMessage() = 0;
    virtual ResultCode SendRequestMessageAndWaitForResponse(
        std::chrono::milliseconds maxWait, const Devices::Features::IGetLastMessageProcessedAt& processor) = 0;

    // The one key the feature is dispatched under: (get id, sub-message id).
    virtual std::vector<Devices::QelProcessorKey> GetProcessorKeys() = 0;
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
