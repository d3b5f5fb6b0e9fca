/*
 * Turns message ids, parameters and payloads into byte packets, hands them to a stream, and picks
 * ids and channel numbers out of packets and addresses. The Send methods build first, and a failed
 * build stops them before the stream is touched. Extended messages and sub-messages share one
 * builder, so the data layout is decided in a single place. Requests pass the address provider's
 * send gate between build and write, while the simulator's responses skip it. The object keeps
 * nothing but its two provider pointers, which are asked again for each packet, so an address is
 * as current as the provider's answer.
 */
#include "protocol/qelmessageutilities.h"

#include <limits>
#include <optional>

#include "protocol/addresses.h"
#include "protocol/commandids.h"
#include "protocol/isendgateslot.h"
#include "transport/datastreams/simulateddatastream.h"

namespace Corvelin::MotionControl::Utilities {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;
namespace Addresses = Protocol::Qel::HostControllerProtocol::Addresses;

constexpr std::size_t HeaderLength = 6;
constexpr std::size_t ChannelWordLength = 2;
constexpr std::size_t SubMessageIdLength = 2;
// The header carries the data length in 16 bits, which caps everything after the header, not just
// the payload.
constexpr std::size_t MaximumDataLength = std::numeric_limits<std::uint16_t>::max();

// Shared by both data builders. extraLength counts what precedes the payload
// in the data (sub-message id, channel word).
bool IsPayloadAcceptable(const std::byte* data, std::uint16_t length, std::size_t extraLength) {
    // A null pointer is fine with length 0, which describes a message without payload.
    if (data == nullptr && length != 0) {
        return false;
    }
    // The sum is formed in std::size_t, so it cannot wrap at 16 bits. With a sub-message id and a
    // channel word ahead of it, the payload may be at most 65,531 bytes; 65,532 would make 65,536
    // and is refused.
    return extraLength + length <= MaximumDataLength;
}

ResultCode Write(const std::vector<std::byte>& packet,
                 const std::shared_ptr<Transport::DataStreams::IDataStream>& stream) {
    if (!stream) {
        return ResultCode::InternalError;
    }
    return stream->WriteBytes(packet.data(), static_cast<unsigned>(packet.size()));
}

// The simulator side's delivery: into the host's packet filter.
ResultCode Write(const std::vector<std::byte>& packet,
                         const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream) {
    if (!stream) {
        return ResultCode::InternalError;
    }
    // The call yields no result to pass on, so Success means only that the bytes were handed over.
    stream->WriteSimulatorResponseBytes(packet.data(), static_cast<unsigned>(packet.size()));
    return ResultCode::Success;
}

// Nothing is written when the build failed: its result is the answer.
template <typename Stream>
ResultCode WriteIfBuilt(const std::vector<std::byte>& packet, ResultCode built, const std::shared_ptr<Stream>& stream) {
    if (built != ResultCode::Success) {
        return built;
    }
    // The type of the stream pointer selects the Write overload: an IDataStream gets an ordinary
    // write, a SimulatedDataStream gets the bytes as a simulator response.
    return Write(packet, stream);
}

}  // namespace

QelMessageUtilities::QelMessageUtilities(Devices::IGetRemoteChannel* channelProvider,
                                         Devices::IGetRemoteAddress* addressProvider)
    : channelProvider_(channelProvider), addressProvider_(addressProvider) {}

bool QelMessageUtilities::GetRemoteAddress(std::byte& address) const {
    // The null test short-circuits, so without a provider the output byte keeps the caller's
    // value.
    return addressProvider_ != nullptr && addressProvider_->GetRemoteAddress(address);
}

bool QelMessageUtilities::GetRemoteChannel(std::byte& channel) const {
    return channelProvider_ != nullptr && channelProvider_->GetRemoteChannel(channel);
}

void QelMessageUtilities::AddHeaderBytes(std::vector<std::byte>& packet, std::uint16_t id, std::byte b2,
                                         std::byte b3, std::byte b4, std::byte b5) {
    // The id goes out low byte first: 0x08C1 is sent as C1 08, the order in which
    // GetQelProcessorKey reads it back.
    packet.push_back(ByteUtilities::LeastSignificantByte(id));
    packet.push_back(ByteUtilities::MostSignificantByte(id));
    packet.push_back(b2);
    packet.push_back(b3);
    packet.push_back(b4);
    packet.push_back(b5);
}

std::vector<std::byte> QelMessageUtilities::GetHeaderMessage(std::uint16_t id, std::byte param1, std::byte param2,
                                                             std::byte destination, std::byte source,
                                                             ResultCode& result) {
    std::vector<std::byte> packet;
    packet.reserve(HeaderLength);
    AddHeaderBytes(packet, id, param1, param2, destination, source);
    result = ResultCode::Success;
    return packet;
}

std::vector<std::byte> QelMessageUtilities::GetExtendedMessage(std::uint16_t id, const std::byte* data,
                                                               std::uint16_t length, bool withChannel,
                                                               std::byte source, ResultCode& result) const {
    return BuildExtendedPacket(id, std::nullopt, data, length, withChannel, source, result);
}

std::vector<std::byte> QelMessageUtilities::GetExtendedSubmessage(std::uint16_t id, std::uint16_t subMessageId,
                                                                  const std::byte* data, std::uint16_t length,
                                                                  std::byte source, ResultCode& result,
                                                                  bool withChannel) const {
    return BuildExtendedPacket(id, subMessageId, data, length, withChannel, source, result);
}

ResultCode QelMessageUtilities::SendHeaderMessage(
    std::uint16_t id, std::byte param1, std::byte param2, std::byte source,
    const std::shared_ptr<Transport::DataStreams::IDataStream>& stream) const {
    std::vector<std::byte> packet;
    if (!GetHeaderMessageToRemote(id, param1, param2, source, packet)) {
        return ResultCode::Fail;
    }
    // A missing address is the only way the header build can fail and has been dealt with above,
    // so Success goes in as the build result. The gate is asked while the arguments are evaluated,
    // that is before Write looks for a stream; with both a refusal and no stream, the refusal is
    // returned.
    return WriteIfBuilt(packet, PassedIfBuilt(ResultCode::Success), stream);
}

ResultCode QelMessageUtilities::SendExtendedMessage(
    std::uint16_t id, const std::byte* data, std::uint16_t length, bool withChannel, std::byte source,
    const std::shared_ptr<Transport::DataStreams::IDataStream>& stream) const {
    ResultCode result = ResultCode::Fail;
    const std::vector<std::byte> packet = GetExtendedMessage(id, data, length, withChannel, source, result);
    // PassedIfBuilt hands a failed build's result straight through, so the gate is asked only
    // about packets that are ready to go.
    return WriteIfBuilt(packet, PassedIfBuilt(result), stream);
}

ResultCode QelMessageUtilities::SendExtendedSubmessage(
    std::uint16_t id, std::uint16_t subMessageId, const std::byte* data, std::uint16_t length, std::byte source,
    const std::shared_ptr<Transport::DataStreams::IDataStream>& stream, bool withChannel) const {
    ResultCode result = ResultCode::Fail;
    const std::vector<std::byte> packet =
        GetExtendedSubmessage(id, subMessageId, data, length, source, result, withChannel);
    return WriteIfBuilt(packet, PassedIfBuilt(result), stream);
}

ResultCode QelMessageUtilities::PassedIfBuilt(ResultCode built) const {
    // A request to a controller goes past its device's gate first (a device
    // never drives a controller other than the one it was opened for).
    if (built != ResultCode::Success || addressProvider_ == nullptr) {
        return built;
    }
    Protocol::Qel::ISendGateSlot* const slot = addressProvider_->GetSendGateSlot();
    // A provider without a slot has no gate, and its packets pass.
    return slot != nullptr ? slot->PassSendGate() : ResultCode::Success;
}

ResultCode QelMessageUtilities::SendHeaderResponseToQelDevice(
    std::uint16_t id, std::byte param1, std::byte param2, std::byte source,
    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream) const {
    std::vector<std::byte> packet;
    if (!GetHeaderMessageToRemote(id, param1, param2, source, packet)) {
        return ResultCode::Fail;
    }
    // Written directly, without PassedIfBuilt: the gate guards requests to a controller, and this
    // is a controller's reply.
    return Write(packet, stream);
}

ResultCode QelMessageUtilities::SendExtendedResponseToQelDevice(
    std::uint16_t id, const std::byte* data, std::uint16_t length, bool withChannel, std::byte source,
    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream) const {
    ResultCode result = ResultCode::Fail;
    const std::vector<std::byte> packet = GetExtendedMessage(id, data, length, withChannel, source, result);
    return WriteIfBuilt(packet, result, stream);
}

ResultCode QelMessageUtilities::SendExtendedSubmessageResponseToQelDevice(
    std::uint16_t id, std::uint16_t subMessageId, const std::byte* data, std::uint16_t length, std::byte source,
    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& stream, bool withChannel) const {
    ResultCode result = ResultCode::Fail;
    const std::vector<std::byte> packet =
        GetExtendedSubmessage(id, subMessageId, data, length, source, result, withChannel);
    return WriteIfBuilt(packet, result, stream);
}

bool QelMessageUtilities::IsSubmessageCommandId(const std::uint16_t& id) {
    return id == CommandIds::HCMSG_PZMOT_SET_PARAMS || id == CommandIds::HCMSG_PZMOT_REQ_PARAMS ||
           id == CommandIds::HCMSG_PZMOT_GET_PARAMS;
}

Devices::QelProcessorKey QelMessageUtilities::GetQelProcessorKey(const std::vector<std::byte>& packet) {
    const std::uint16_t id = ByteUtilities::ReadLittleEndianUInt16(0, packet);
    std::uint16_t subMessageId = 0;
    if (IsSubmessageCommandId(id)) {
        // The three lengths are treated apart: six bytes hold the id in a single header byte,
        // eight or more hold it as a 16-bit word after the header, and anything else leaves it 0.
        // For example C1 08 05 01 21 01 gives message id 0x08C1 and sub-message id 5.
        if (packet.size() == HeaderLength) {
            subMessageId = ByteUtilities::ReadLittleEndianUInt8(2, packet);
        } else if (packet.size() >= HeaderLength + SubMessageIdLength) {
            subMessageId = ByteUtilities::ReadLittleEndianUInt16(6, packet);
        }
    }
    return Devices::QelProcessorKey(id, subMessageId);
}

std::byte QelMessageUtilities::ExtractChannelIdent(const std::vector<std::byte>& packet) {
    const std::size_t size = packet.size();
    const bool subMessage = IsSubmessageCommandId(ByteUtilities::ReadLittleEndianUInt16(0, packet));
    if (size == HeaderLength) {
        // A header-only sub-message request uses byte 2 for its sub-message id, which moves the
        // channel ident to byte 3.
        return packet[subMessage ? 3 : 2];
    }
    const std::size_t channelWordOffset = HeaderLength + (subMessage ? SubMessageIdLength : 0);
    // The whole channel word must be present, not just its low byte. After a sub-message id the
    // word starts at byte 8, so a 10-byte packet yields its byte 8 while a 9-byte packet yields 0.
    // Packets shorter than a header fail this test too, which keeps the index in range.
    if (size >= channelWordOffset + ChannelWordLength) {
        return packet[channelWordOffset];
    }
    return std::byte{0};
}

std::byte QelMessageUtilities::CalculateBayAddress(int bay) {
    // The range is not checked here, so the caller must pass a valid bay. Bay 12 gives 0x2C, which
    // CalculateRackBayNumber turns into 11: going back and forth between the two needs the
    // difference of one.
    return static_cast<std::byte>(bay + std::to_integer<int>(Addresses::RackBayBase));
}

bool QelMessageUtilities::CalculateRackBayNumber(std::byte address, ZORV_RackBayNumber& bay) {
    // Subtracting as int lets an address below the first bay come out negative instead of
    // wrapping: 0x20 gives -1 and is refused, as is 0x2D with 12.
    const int number = std::to_integer<int>(address) - std::to_integer<int>(Addresses::FirstRackBay);
    const int lastNumber =
        std::to_integer<int>(Addresses::LastRackBay) - std::to_integer<int>(Addresses::FirstRackBay);
    if (number < 0 || number > lastNumber) {
        return false;
    }
    bay = static_cast<ZORV_RackBayNumber>(number);
    return true;
}

bool QelMessageUtilities::GetBenchtopLogicalChannelNumber(std::byte& channel) const {
    std::byte address{};
    if (!GetRemoteAddress(address)) {
        return false;
    }
    // Here the address tells the channels apart, not the channel ident. The output is written only
    // on a match.
    switch (std::to_integer<int>(address)) {
        case 0x21:
            channel = std::byte{1};
            return true;
        case 0x22:
            channel = std::byte{2};
            return true;
        case 0x23:
            channel = std::byte{3};
            return true;
        default:
            return false;
    }
}

bool QelMessageUtilities::GetChannelIdentAddressedLogicalChannelNumber(std::byte& channel) const {
    std::byte ident{};
    if (!GetRemoteChannel(ident)) {
        return false;
    }
    // Idents are single bits, so the third channel is 0x04, not 0x03. An ident with several bits
    // set, such as 0x03, names no single channel and is refused.
    switch (std::to_integer<int>(ident)) {
        case 0x01:
            channel = std::byte{1};
            return true;
        case 0x02:
            channel = std::byte{2};
            return true;
        case 0x04:
            channel = std::byte{3};
            return true;
        case 0x08:
            channel = std::byte{4};
            return true;
        default:
            return false;
    }
}

bool QelMessageUtilities::GetHeaderMessageToRemote(std::uint16_t id, std::byte param1, std::byte param2,
                                                   std::byte source, std::vector<std::byte>& packet) const {
    std::byte address{};
    if (!GetRemoteAddress(address)) {
        return false;
    }
    // GetHeaderMessage demands a result to fill in but always reports Success, so it is dropped
    // here.
    ResultCode result = ResultCode::Success;
    packet = GetHeaderMessage(id, param1, param2, address, source, result);
    return true;
}

std::vector<std::byte> QelMessageUtilities::BuildExtendedPacket(std::uint16_t id,
                                                                std::optional<std::uint16_t> subMessageId,
                                                                const std::byte* data, std::uint16_t length,
                                                                bool withChannel, std::byte source,
                                                                ResultCode& result) const {
    // Set up front so that the early returns for a missing address or channel report Fail without
    // further ado.
    result = ResultCode::Fail;
    const std::size_t prefixLength =
        (subMessageId ? SubMessageIdLength : 0) + (withChannel ? ChannelWordLength : 0);
    // Checked before the providers are asked, so a bad payload gives InvalidArgument even when the
    // address is missing as well.
    if (!IsPayloadAcceptable(data, length, prefixLength)) {
        result = ResultCode::InvalidArgument;
        return {};
    }
    std::byte address{};
    if (!GetRemoteAddress(address)) {
        return {};
    }
    // A sub-message needs the remote channel even without the channel word.
    std::byte channel{};
    if ((withChannel || subMessageId) && !GetRemoteChannel(channel)) {
        return {};
    }

    // The cast loses nothing because IsPayloadAcceptable has bounded this sum. Sub-message id 5
    // with a channel word and 4 payload bytes gives 2 + 2 + 4 = 8, a packet of 14 bytes.
    const auto dataLength = static_cast<std::uint16_t>(prefixLength + length);
    std::vector<std::byte> packet;
    packet.reserve(HeaderLength + dataLength);
    // For that example, sent to address 0x21, the length bytes are 08 00 and the destination is
    // 0xA1, the address with the data flag added.
    AddHeaderBytes(packet, id, ByteUtilities::LeastSignificantByte(dataLength),
                   ByteUtilities::MostSignificantByte(dataLength), address | Addresses::DataFollowsFlag, source);
    // The order of these three steps is the wire layout: GetQelProcessorKey expects the
    // sub-message id at byte 6, and ExtractChannelIdent the channel word right after it.
    if (subMessageId) {
        packet.push_back(ByteUtilities::LeastSignificantByte(*subMessageId));
        packet.push_back(ByteUtilities::MostSignificantByte(*subMessageId));
    }
    if (withChannel) {
        packet.push_back(channel);
        packet.push_back(std::byte{0x00});
    }
    if (length != 0) {
        packet.insert(packet.end(), data, data + length);
    }
    result = ResultCode::Success;
    return packet;
}

}  // namespace Corvelin::MotionControl::Utilities
