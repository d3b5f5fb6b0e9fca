#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "protocol/qelprocessorkey.h"
#include "transport/datastreams/idatastream.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {
class SimulatedDataStream;
}  // namespace Corvelin::MotionControl::Transport::DataStreams

namespace Corvelin::MotionControl::Utilities {

// Builds the packets of the host-controller protocol and reads the dispatch
// key and channel ident out of received ones.
//
// Every packet opens with a six-byte header: the message id (little-endian),
// two parameter bytes or the 16-bit data length N, the destination (0x80 set
// when data follow) and the source. A data packet is 6 + N bytes; the data may
// open with a channel word (channel ident, 0x00). The sub-message ids
// (0x08C0 to 0x08C2) carry a 16-bit sub-message id: in byte 2 of the
// header-only request, and ahead of the channel word in set and get.
//
// A cheap value over two borrowed providers (either may be null): build one
// per send. The readers never fail: a field past the end of a short packet
// reads as 0.
class QelMessageUtilities {
public:
    // Without providers: only the readers and the header builder are useful.
    QelMessageUtilities() = default;
    QelMessageUtilities(Devices::IGetRemoteChannel* channelProvider, Devices::IGetRemoteAddress* addressProvider);
    virtual ~QelMessageUtilities() = default;

    // False without a provider, else the provider's own answer.
    bool GetRemoteAddress(std::byte& address) const;
    bool GetRemoteChannel(std::byte& channel) const;

    // Appends id low byte, id high byte, b2, b3, b4, b5.
    static void AddHeaderBytes(std::vector<std::byte>& packet, std::uint16_t id, std::byte b2, std::byte b3,
                               std::byte b4, std::byte b5);

    // The six-byte header-only packet; always succeeds.
    static std::vector<std::byte> GetHeaderMessage(std::uint16_t id, std::byte param1, std::byte param2,
                                                   std::byte destination, std::byte source, ResultCode& result);

    // A data packet to the remote address, with the channel word when
    // withChannel is set. Empty packet and 12 when data is null with a
    // non-zero length or N would pass 65,535; empty packet and 5 when the
    // remote address (or, with the channel word, the remote channel) is
    // missing.
    std::vector<std::byte> GetExtendedMessage(std::uint16_t id, const std::byte* data, std::uint16_t length,
                                              bool withChannel, std::byte source, ResultCode& result) const;

    // A sub-message set or get: the sub-message id, the channel word when
    // withChannel is set, then the payload. Needs the remote address and the
    // remote channel in any case; results as GetExtendedMessage.
    std::vector<std::byte> GetExtendedSubmessage(std::uint16_t id, std::uint16_t subMessageId, const std::byte* data,
                                                 std::uint16_t length, std::byte source, ResultCode& result,
                                                 bool withChannel) const;

    // Builds and writes; nothing is written when the build fails (its result
    // is returned) or when there is no stream (10). Otherwise the stream's
    // own write result, unchanged (15 or 16 while it is down or recovering).
    // Header-only: 5 without a remote address. A built packet goes past the
    // address provider's send gate first (GetSendGateSlot); its refusal is the
    // result, and nothing is written then.
    ResultCode SendHeaderMessage(std::uint16_t id, std::byte param1, std::byte param2, std::byte source,
                                 const std::shared_ptr<Transport::DataStreams::IDataStream>& stream) const;
    ResultCode SendExtendedMessage(std::uint16_t id, const std::byte* data, std::uint16_t length, bool withChannel,
                                   std::byte source,
                                   const std::shared_ptr<Transport::DataStreams::IDataStream>& stream) const;
    ResultCode SendExtendedSubmessage(std::uint16_t id, std::uint16_t subMessageId, const std::byte* data,
                                      std::uint16_t length, std::byte source,
                                      const std::shared_ptr<Transport::DataStreams::IDataStream>& stream,
                                      bool withChannel) const;

    // Simulator side: a simulated controller's feature builds its reply as
    // above (the remote address is then the host's) and feeds it to the
    // host's packet filter through the simulated stream. The build's result
    // when it fails, 10 without a stream (nothing is written then), else 0,
    // whatever the stream does with the bytes.
    ResultCode SendHeaderResponseToQelDevice(
        std::uint16_t id, std::byte param1, std::byte param2, std::byte source,
        const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream) const;
    ResultCode SendExtendedResponseToQelDevice(
        std::uint16_t id, const std::byte* data, std::uint16_t length, bool withChannel, std::byte source,
        const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream) const;
    ResultCode SendExtendedSubmessageResponseToQelDevice(
        std::uint16_t id, std::uint16_t subMessageId, const std::byte* data, std::uint16_t length, std::byte source,
        const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream, bool withChannel) const;

    // True for 0x08C0, 0x08C1 and 0x08C2 only.
    static bool IsSubmessageCommandId(const std::uint16_t& id);

    // (message id, sub-message id) for the sub-message ids: byte 2 of a
    // six-byte packet, bytes 6-7 of a packet of at least eight bytes, else 0.
    // Other ids get sub-message id 0.
    static Devices::QelProcessorKey GetQelProcessorKey(const std::vector<std::byte>& packet);

    // The channel ident a received packet carries: in its parameter byte
    // (byte 2, byte 3 for a sub-message request) when it is six bytes long,
    // else the low byte of its channel word (byte 6, byte 8 after a
    // sub-message id); 0 when the packet is too short for it.
    static std::byte ExtractChannelIdent(const std::vector<std::byte>& packet);

    // Bay numbers count from 1 here: bay 1 gives 0x21.
    static std::byte CalculateBayAddress(int bay);
    // Bay numbers count from 0 here: 0x21 gives 0, 0x2C gives 11; other
    // addresses give false and leave bay untouched.
    static bool CalculateRackBayNumber(std::byte address, ZORV_RackBayNumber& bay);

    // Remote address 0x21, 0x22, 0x23 give 1, 2, 3; anything else, or none,
    // gives false.
    bool GetBenchtopLogicalChannelNumber(std::byte& channel) const;
    // Remote channel 0x01, 0x02, 0x04, 0x08 give 1 to 4; anything else, or
    // none, gives false.
    bool GetChannelIdentAddressedLogicalChannelNumber(std::byte& channel) const;

private:
    // `built` when it is not 0, else the answer of the address provider's
    // send gate (IGetRemoteAddress::GetSendGateSlot).
    ResultCode PassedIfBuilt(ResultCode built) const;
    // The header-only packet to the remote address; false without one.
    bool GetHeaderMessageToRemote(std::uint16_t id, std::byte param1, std::byte param2, std::byte source,
                                  std::vector<std::byte>& packet) const;
    // Both data builders: the sub-message id when there is one, the channel
    // word when withChannel is set, then the payload; results as
    // GetExtendedMessage and GetExtendedSubmessage.
    std::vector<std::byte> BuildExtendedPacket(std::uint16_t id, std::optional<std::uint16_t> subMessageId,
                                               const std::byte* data, std::uint16_t length, bool withChannel,
                                               std::byte source, ResultCode& result) const;

    Devices::IGetRemoteChannel* channelProvider_ = nullptr;
    Devices::IGetRemoteAddress* addressProvider_ = nullptr;
};

}  // namespace Corvelin::MotionControl::Utilities
