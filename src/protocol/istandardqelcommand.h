#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "utilities/resultcode.h"
#include "protocol/iqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {
class IGetLastMessageProcessedAt;
}  // namespace Corvelin::MotionControl::Devices::Features

namespace Corvelin::MotionControl::Protocol::Qel {

// The command object of a feature that speaks plain messages: header-only
// packets and data packets, each optionally followed by a wait for the reply.
//
// Results of every send: 19 before the command is bound; 5 when the remote
// address (or, for a data packet with channel word, the remote channel) is
// unknown; else the stream's own write result, for header-only and data
// packets alike. Nothing is written unless the result is 0.
//
// The waiting forms take the time before they write, send, return a failed
// send at once, and otherwise wait until the feature (`processor`) has
// accepted a message after that time: a wait of 0 returns 0 at once, -1 waits
// without limit, a positive wait returns 4 (Timeout) once more whole
// milliseconds than the wait have passed, and any other negative wait
// returns 4 unless the reply is already in.
//
// Sends block while the stream writes (see IWriteBytes). The waiting forms
// then block the calling thread (spinning briefly, then sleeping) until the
// reply or the deadline; a wait also ends with 4 when the calling worker
// thread is asked to stop, with 16 (TransportClosed) when no reply can come
// (the module is closed or shut down, its stream failed or went away), and,
// for a move awaiting its completion, with 5 (Fail) when its channel reports
// the move stopped (see QelCommand). They must not be called on the
// stream's reader thread, which records the replies they wait for. The
// bytes and `processor` are only used during the call.
class IStandardQelCommand : public IQelCommand {
public:
    ~IStandardQelCommand() override = default;

    // Sends a data packet: `length` payload bytes from `data`, after the
    // channel word when `withChannel`. A null `data` with a non-zero length,
    // or a packet whose data length would not fit in 16 bits, gives 12.
    virtual ResultCode SendExtendedMessage(std::uint16_t messageId, const std::byte* data, std::uint16_t length,
                                           bool withChannel) = 0;
    virtual ResultCode SendExtendedMessageAndWaitForResponse(
        std::uint16_t messageId, const std::byte* data, std::uint16_t length, bool withChannel,
        std::chrono::milliseconds maxWait, const Devices::Features::IGetLastMessageProcessedAt& processor) = 0;

    // Sends a header-only packet with the two parameter bytes.
    virtual ResultCode SendHeaderMessage(std::uint16_t messageId, std::byte param1, std::byte param2) = 0;
    // Sends a header-only packet addressed to the remote channel: parameter 1
    // is the channel ident (0 when there is none).
    virtual ResultCode SendHeaderMessage(std::uint16_t messageId, std::byte param2) = 0;
    virtual ResultCode SendHeaderMessageAndWaitForResponse(
        std::uint16_t messageId, std::byte param1, std::byte param2, std::chrono::milliseconds maxWait,
        const Devices::Features::IGetLastMessageProcessedAt& processor) = 0;
    virtual ResultCode SendHeaderMessageAndWaitForResponse(
        std::uint16_t messageId, std::byte param2, std::chrono::milliseconds maxWait,
        const Devices::Features::IGetLastMessageProcessedAt& processor) = 0;
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
