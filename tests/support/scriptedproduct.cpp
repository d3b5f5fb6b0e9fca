#include "support/scriptedproduct.h"

#include <cstddef>
#include <cstring>

namespace Corvelin::MotionControl::Testing {

namespace {

constexpr std::byte ScriptedProductHostReply{0x81};  // the host's address with the long-message bit

void AppendLittleEndianBytes(Bytes& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(std::byte(static_cast<std::uint8_t>(value >> (8 * i))));
    }
}

Bytes ScriptedLongHeader(std::uint16_t messageId, std::uint16_t dataLength, std::uint8_t source) {
    Bytes bytes;
    AppendLittleEndianBytes(bytes, messageId, 2);
    AppendLittleEndianBytes(bytes, dataLength, 2);
    bytes.push_back(ScriptedProductHostReply);
    bytes.push_back(std::byte{source});
    return bytes;
}

Bytes ChannelOneRequest(std::uint16_t messageId, std::uint8_t destination) {
    Bytes request = HeaderRequest(messageId, destination);
    request[2] = std::byte{1};
    return request;
}

}  // namespace

std::shared_ptr<ZORV_HardwareInfo> HardwareInfoRecord(const HardwareInfoFields& fields) {
    const Bytes reply = HardwareInfoReply(0x50, fields);
    auto info = std::make_shared<ZORV_HardwareInfo>();
    // The record follows the six-byte header.
    std::memcpy(info.get(), reply.data() + 6, sizeof(ZORV_HardwareInfo));
    return info;
}

Bytes ParameterRequestBytes(const ScriptedParameterReply& reply, std::uint8_t destination) {
    Bytes request = ChannelOneRequest(reply.requestId, destination);
    request[3] = std::byte{reply.index};
    return request;
}

Bytes ParameterReplyBytes(const ScriptedParameterReply& reply, std::uint8_t source, std::uint8_t fill) {
    if (reply.headerValue) {
        Bytes bytes = HeaderRequest(static_cast<std::uint16_t>(reply.requestId + 1), 0x01);
        bytes[2] = std::byte{1};
        bytes[3] = std::byte{fill};
        bytes[5] = std::byte{source};
        return bytes;
    }
    Bytes bytes =
        ScriptedLongHeader(static_cast<std::uint16_t>(reply.requestId + 1),
                           static_cast<std::uint16_t>(reply.recordLength + 2), source);
    AppendLittleEndianBytes(bytes, 1, 2);
    bytes.insert(bytes.end(), reply.recordLength, std::byte{fill});
    return bytes;
}

Bytes UniversalStatusPush(std::uint8_t source, std::int32_t position, std::uint32_t statusBits) {
    Bytes bytes = ScriptedLongHeader(0x0491, 14, source);
    AppendLittleEndianBytes(bytes, 1, 2);
    AppendLittleEndianBytes(bytes, static_cast<std::uint32_t>(position), 4);
    AppendLittleEndianBytes(bytes, 0, 4);  // velocity, motor current
    AppendLittleEndianBytes(bytes, statusBits, 4);
    return bytes;
}

void ScriptProduct(ScriptedController& controller, const ScriptedProductTable& table) {
    const std::uint8_t address = controller.GetAddress();
    const Bytes hardwareReply = HardwareInfoReply(address, table.hardware);
    // Whatever channel byte the request carries.
    controller.Allow(HeaderRequest(0x0005, address)).Reply(hardwareReply);
    controller.Allow(ChannelOneRequest(0x0005, address)).Reply(hardwareReply);
    for (const ScriptedParameterReply& reply : table.parameters) {
        ScriptedController::Step& step = controller.Allow(ParameterRequestBytes(reply, address));
        if (table.unansweredRequest != reply.requestId) {
            step.Reply(ParameterReplyBytes(reply, address, table.fill));
        }
    }
    controller.Allow(ChannelOneRequest(0x0490, address)).Reply(UniversalStatusPush(address, 0, 0));
    for (const std::uint16_t id : table.taken) {
        controller.Allow(ChannelOneRequest(id, address));
    }
    controller.Allow(HeaderRequest(0x0002, address));  // disconnect (no channel)
}

}  // namespace Corvelin::MotionControl::Testing
