/*
 * Builds the bytes of the discovery exchange and scripts a controller with them. AnswerTheProbe
 * combines the other two functions: it uses the controller's own address both as the destination
 * of the expected requests and as the source of the reply.
 */
#include "support/hardwareinforeply.h"

#include <algorithm>
#include <cstring>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Testing {

Bytes HardwareInfoReply(std::uint8_t source, const HardwareInfoFields& fields) {
    ZORV_HardwareInfo info;
    // Clears padding and unset fields as well, so equal fields give equal packets and a short
    // model is padded with zeros.
    std::memset(&info, 0, sizeof(info));
    info.serialNumber = fields.serialNumber;
    std::memcpy(info.partNumber, fields.model.data(), std::min(fields.model.size(), sizeof(info.partNumber)));
    info.firmwareVersion.majorVersion = fields.firmwareMajor;
    info.firmwareVersion.interimVersion = fields.firmwareInterim;
    info.firmwareVersion.minorVersion = fields.firmwareMinor;
    std::memcpy(info.deviceDependentData, fields.deviceDependentData.data(), sizeof(info.deviceDependentData));
    info.hardwareVersion = fields.hardwareVersion;
    info.modificationState = fields.modificationState;
    info.numberOfChannels = fields.channels;

    // Sized at once: an insert that grows the header trips GCC's bounds
    // check at -O2.
    Bytes packet(6 + sizeof(info));
    // The vector starts zeroed, so bytes 1 and 3, the high halves of id and length, stay 0. The
    // destination 0x81 is the host's 0x01 with the top bit set.
    packet[0] = std::byte{0x06};
    packet[2] = std::byte{sizeof(info)};
    packet[4] = std::byte{0x81};
    packet[5] = std::byte{source};
    std::memcpy(packet.data() + 6, &info, sizeof(info));
    return packet;
}

Bytes HeaderRequest(std::uint16_t messageId, std::uint8_t destination) {
    // The id goes low byte first: 0x0005 to 0x50 gives 05 00 00 00 50 01.
    return {std::byte(messageId & 0xFF), std::byte(messageId >> 8), std::byte{0}, std::byte{0}, std::byte{destination},
            std::byte{0x01}};
}

void AnswerTheProbe(ScriptedController& controller, const HardwareInfoFields& fields) {
    const std::uint8_t address = controller.GetAddress();
    controller.Allow(HeaderRequest(0x0005, address)).Reply(HardwareInfoReply(address, fields));
    // Accepted without a scripted reply.
    controller.Allow(HeaderRequest(0x0002, address));
}

}  // namespace Corvelin::MotionControl::Testing
