/*
 * Sorts packets of one sub-message into requests and sets, by length and message id, and routes
 * them to ReadRecord or WriteRecord. A request's record goes back through link_ to the address the
 * request named, while a set ends in the hook. The sub-message id of a packet is not compared
 * here; it is part of the keys handed out for dispatch. Apart from link_, the members are constant
 * after construction, so concurrent calls share no packet data.
 */
#include "simulation/features/simulatedqelsubmessagedevicefeature.h"

#include <limits>
#include <utility>

#include "protocol/messageheader.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace {
using Protocol::Qel::HostControllerProtocol::MessageHeader;

// Header, sub-message id and channel word precede a set message's record.
constexpr std::size_t SetRecordOffset = 10;
// Six header bytes and the two-byte sub-message id; the channel word, when present, takes the next
// two.
constexpr std::size_t SetRecordOffsetWithoutChannel = 8;
constexpr std::size_t SetChannelOffset = 8;

// The length check keeps the header from being read past the end of a short packet.
std::uint16_t MessageId(const std::vector<std::byte>& packet) {
    return packet.size() < MessageHeader::Size ? std::uint16_t{0} : MessageHeader(packet.data()).GetMessageId();
}
}  // namespace

SimulatedQelSubmessageDeviceFeature::SimulatedQelSubmessageDeviceFeature(std::uint16_t setId,
                                                                         std::uint16_t requestId,
                                                                         std::uint16_t getId,
                                                                         std::uint16_t subMessageId,
                                                                         bool withChannelWord)
    : setId_(setId),
      requestId_(requestId),
      getId_(getId),
      subMessageId_(subMessageId),
      withChannelWord_(withChannelWord) {}

void SimulatedQelSubmessageDeviceFeature::Initialize(
    MotionControl::Devices::IGetRemoteAddress* remoteAddress, MotionControl::Devices::IGetRemoteChannel* remoteChannel,
    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    link_.Initialize(remoteAddress, remoteChannel, std::move(stream));
}

std::vector<MotionControl::Devices::QelProcessorKey>
SimulatedQelSubmessageDeviceFeature::GetCommandKeysForProcessMessage() {
    return {{setId_, subMessageId_}, {requestId_, subMessageId_}};
}

void SimulatedQelSubmessageDeviceFeature::ProcessMessage(const std::vector<std::byte>& packet) {
    // Runs before either hook, so a packet for another channel can neither fetch nor change a
    // record.
    if (withChannelWord_ && !CheckChannel(packet)) {
        return;
    }
    if (IsRequestMessage(packet)) {
        const std::optional<std::vector<std::byte>> record = ReadRecord(MessageHeader(packet.data()));
        // The length travels as 16 bits: 65536 bytes would be cast to 0, so a record that large is
        // not sent.
        if (record && record->size() <= std::numeric_limits<std::uint16_t>::max()) {
            SendGetMessage(record->data(), static_cast<std::uint16_t>(record->size()),
                           GetMessageDestinationAddress(packet), withChannelWord_);
        }
        return;
    }
    if (IsSetMessage(packet)) {
        const MessageHeader header(packet.data());
        const std::size_t offset = withChannelWord_ ? SetRecordOffset : SetRecordOffsetWithoutChannel;
        // With a channel word, a 22-byte set hands over 12 bytes. One of 8 or 9 bytes still
        // reaches the hook, as null and 0, and one of exactly 10 comes with size 0 but a pointer
        // that is not null.
        if (packet.size() >= offset) {
            WriteRecord(header, packet.data() + offset, packet.size() - offset);
        } else {
            WriteRecord(header, nullptr, 0);
        }
    }
}

void SimulatedQelSubmessageDeviceFeature::WriteRecord(const Header& /*set*/, const std::byte* /*record*/,
                                                      std::size_t /*size*/) {}

bool SimulatedQelSubmessageDeviceFeature::IsRequestMessage(const std::vector<std::byte>& packet) const {
    return packet.size() == MessageHeader::Size && MessageId(packet) == requestId_;
}

bool SimulatedQelSubmessageDeviceFeature::IsSetMessage(const std::vector<std::byte>& packet) const {
    // At least eight bytes, so the sub-message id is there in full.
    return packet.size() > MessageHeader::Size + 1 && MessageId(packet) == setId_;
}

// The length alone decides where the channel is looked for, not the message id; packets of seven
// or eight bytes have no channel byte and give 0.
std::byte SimulatedQelSubmessageDeviceFeature::GetMessageChannel(const std::vector<std::byte>& packet) {
    if (packet.size() == MessageHeader::Size) {
        return packet[3];
    }
    if (packet.size() > SetChannelOffset) {
        return packet[SetChannelOffset];
    }
    return std::byte{0};
}

std::byte SimulatedQelSubmessageDeviceFeature::GetMessageDestinationAddress(const std::vector<std::byte>& packet) {
    if (packet.size() < MessageHeader::Size) {
        return std::byte{0};
    }
    // The flag shares this byte with the address, so it is cleared before the address serves as
    // the reply's source.
    return packet[4] & ~MessageHeader::DataFlag;
}

bool SimulatedQelSubmessageDeviceFeature::CheckChannel(const std::vector<std::byte>& packet) const {
    std::byte own{0};
    if (!GetChannel(own)) {
        // A failed lookup counts as channel 0, whatever it left in the variable.
        own = std::byte{0};
    }
    // Compares bits, not numbers: own channel 1 accepts a packet marked 3 (3 & 1 = 1), but own
    // channel 2 refuses one marked 1 (1 & 2 = 0).
    return (GetMessageChannel(packet) & own) == own;
}

void SimulatedQelSubmessageDeviceFeature::SendGetMessage(const std::byte* data, std::uint16_t length,
                                                         std::byte source, bool withChannel) const {
    link_.SendSubmessage(getId_, subMessageId_, data, length, source, withChannel);
}

}  // namespace Corvelin::MotionControl::Simulation::Features
