#include "support/scripteddcservo.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "support/hardwareinforeply.h"

namespace Corvelin::MotionControl::Testing {

namespace {

constexpr std::byte HostReply{0x81};  // the host's address with the long-message bit

void AppendLittleEndian(Bytes& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(std::byte(static_cast<std::uint8_t>(value >> (8 * i))));
    }
}

Bytes LongHeader(std::uint16_t messageId, std::uint16_t dataLength, std::uint8_t source) {
    Bytes bytes;
    AppendLittleEndian(bytes, messageId, 2);
    AppendLittleEndian(bytes, dataLength, 2);
    bytes.push_back(HostReply);
    bytes.push_back(std::byte{source});
    return bytes;
}

}  // namespace

const std::vector<DcServoParameterReply>& DcServoParameterReplies() {
    static const std::vector<DcServoParameterReply> replies{
        {0x04A1, 0x04A2, 18}, {0x043B, 0x043C, 4}, {0x0441, 0x0442, 12}, {0x0417, 0x0418, 20},
        {0x0524, 0x0525, 20}, {0x0521, 0x0522, 34}, {0x0527, 0x0528, 44}, {0x0424, 0x0425, 14},
        {0x0451, 0x0452, 4},  {0x0446, 0x0447, 4},  {0x0414, 0x0415, 12},
    };
    return replies;
}

Bytes DcServoHardwareInfoReply(std::uint8_t source, const DcServoScript& script) {
    HardwareInfoFields fields;
    fields.serialNumber = script.serialNumber;
    fields.model = "TDC001";
    fields.hardwareVersion = 3;
    fields.firmwareMajor = script.firmwareMajor;
    fields.firmwareInterim = script.firmwareInterim;
    fields.firmwareMinor = script.firmwareMinor;
    fields.deviceDependentData[10] = static_cast<std::uint8_t>(script.stageId & 0xFF);
    fields.deviceDependentData[11] = static_cast<std::uint8_t>(script.stageId >> 8);
    return HardwareInfoReply(source, fields);
}

std::shared_ptr<ZORV_HardwareInfo> DcServoHardwareInfo(const DcServoScript& script) {
    const Bytes reply = DcServoHardwareInfoReply(0x50, script);
    auto info = std::make_shared<ZORV_HardwareInfo>();
    // The record follows the six-byte header.
    std::memcpy(info.get(), reply.data() + 6, sizeof(ZORV_HardwareInfo));
    return info;
}

Bytes DcServoParameterReplyBytes(const DcServoParameterReply& reply, std::uint8_t source, std::uint8_t fill) {
    Bytes bytes = LongHeader(reply.replyId, static_cast<std::uint16_t>(reply.recordLength + 2), source);
    AppendLittleEndian(bytes, 1, 2);
    bytes.insert(bytes.end(), reply.recordLength, std::byte{fill});
    return bytes;
}

Bytes UniversalStatusPush(std::uint8_t source, std::int32_t position, std::uint32_t statusBits) {
    Bytes bytes = LongHeader(0x0491, 14, source);
    AppendLittleEndian(bytes, 1, 2);
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(position), 4);
    AppendLittleEndian(bytes, 0, 4);  // velocity, motor current
    AppendLittleEndian(bytes, statusBits, 4);
    return bytes;
}

void ScriptDcServo(ScriptedController& controller, const DcServoScript& script) {
    const std::uint8_t address = controller.GetAddress();
    // Whatever channel byte the request carries.
    Bytes hardwareRequest = HeaderRequest(0x0005, address);
    hardwareRequest[2] = std::byte{1};
    controller.Allow(HeaderRequest(0x0005, address)).Reply(DcServoHardwareInfoReply(address, script));
    controller.Allow(hardwareRequest).Reply(DcServoHardwareInfoReply(address, script));
    for (const DcServoParameterReply& reply : DcServoParameterReplies()) {
        Bytes request = HeaderRequest(reply.requestId, address);
        request[2] = std::byte{1};  // channel 1
        ScriptedController::Step& step = controller.Allow(request);
        if (script.unansweredRequest != reply.requestId) {
            step.Reply(DcServoParameterReplyBytes(reply, address, script.fill));
        }
    }
    Bytes statusRequest = HeaderRequest(0x0490, address);
    statusRequest[2] = std::byte{1};
    controller.Allow(statusRequest).Reply(UniversalStatusPush(address, 0, 0));
    // End-of-move messages on, status updates start and stop, status
    // acknowledgement (channel 1); disconnect (no channel).
    for (const std::uint16_t id : std::initializer_list<std::uint16_t>{0x046C, 0x0011, 0x0012, 0x0492}) {
        Bytes request = HeaderRequest(id, address);
        request[2] = std::byte{1};
        controller.Allow(request);
    }
    controller.Allow(HeaderRequest(0x0002, address));
}

}  // namespace Corvelin::MotionControl::Testing
